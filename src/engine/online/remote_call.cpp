/*
 * Converts calls between phones to JSON and back, and keeps the payloads they carry. Encoding
 * visits each value and wraps it in an object whose single key is a type tag; decoding picks the
 * type by that tag. Payloads nest, so both directions recurse. Decoding treats its input as
 * unreliable: a wrong shape anywhere inside a call empties the whole result, while a bad float
 * merely becomes NaN.
 */
#include "engine/online/remote_call.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/json/json.h"

namespace zq::online {
namespace {

/// On the wire a value is an object with one member, whose key tells the type.
struct Encoder {
    static Json Tagged(const char* tag, Json value) {
        return Json::Object{{tag, std::move(value)}};
    }
    static Json Number(float number) {
        // JSON has no NaN or infinity, so these go as null, which DecodeFloat reads as NaN.
        return std::isfinite(number) ? Json(double(number)) : Json();
    }
    static Json Encode(const RemoteValue& value) {
        return std::visit(Encoder{}, static_cast<const RemoteValue::variant&>(value));
    }

    Json operator()(std::int32_t number) const { return Tagged("i", number); }
    Json operator()(std::int64_t number) const { return Tagged("l", number); }
    Json operator()(float number) const { return Tagged("f", Number(number)); }
    Json operator()(const std::string& text) const { return Tagged("s", text); }
    Json operator()(const Vector3& v) const {
        return Tagged("v", Json::Array{Number(v.x), Number(v.y), Number(v.z)});
    }
    Json operator()(const Payload& payload) const {
        Json::Object members;
        for (const auto& [key, value] : payload.Entries()) {
            members.emplace_back(std::to_string(key), Encode(value));
        }
        return Tagged("m", std::move(members));
    }
};

template <class Integer>
std::optional<Integer> DecodeInteger(const Json& json) {
    const auto number = json.As<Integer>();
    // Converting back must give the same JSON. A fraction such as 2.5, or 3000000000 for 32 bits,
    // does not survive this and is refused.
    return Json(number) == json ? std::optional(number) : std::nullopt;
}

float DecodeFloat(const Json& json) {
    const double number = json.As<double>(NAN);
    // Comparisons with NaN are false, so NaN falls through to NaN. So does 1e39, whose cast to
    // float would be undefined.
    return std::abs(number) <= std::numeric_limits<float>::max() ? float(number) : NAN;
}

std::optional<RemoteValue> Decode(const Json& json);

std::optional<Payload> DecodePayload(const Json& json) {
    Payload payload;
    for (const auto& [name, member] : json.Members()) {
        int key = 0;
        const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), key);
        std::optional<RemoteValue> value = Decode(member);
        // The number must fill the whole name: from_chars alone would take "12x" for 12.
        if (error != std::errc() || end != name.data() + name.size() || !value) return std::nullopt;
        payload.Set(key, std::move(*value));
    }
    return payload;
}

std::optional<RemoteValue> Decode(const Json& json) {
    // Exactly one member is required, so front() below has something to return.
    if (json.Members().size() != 1) return std::nullopt;
    const auto& [tag, value] = json.Members().front();
    if (tag == "i") return DecodeInteger<std::int32_t>(value);
    if (tag == "l") return DecodeInteger<std::int64_t>(value);
    if (tag == "f") return DecodeFloat(value);
    if (tag == "s" && value.IsString()) return value.As<std::string>();
    if (tag == "m" && value.IsObject()) return DecodePayload(value);
    if (const auto& xyz = value.Items(); tag == "v" && xyz.size() == 3) {
        return Vector3{DecodeFloat(xyz[0]), DecodeFloat(xyz[1]), DecodeFloat(xyz[2])};
    }
    return std::nullopt;
}

}  // namespace

Payload& Payload::Set(int key, RemoteValue value) {
    // Entries stay sorted by key without duplicates, which both binary searches rely on. With keys
    // 1 and 4, setting 3 inserts between them and setting 4 replaces.
    const auto place = std::ranges::lower_bound(entries, key, {}, &Entry::key);
    if (place != entries.end() && place->key == key) {
        place->value = std::move(value);
    } else {
        entries.insert(place, {key, std::move(value)});
    }
    return *this;
}

// Sorted entries make the order of the Set calls irrelevant. A payload that holds NaN does not
// equal even its own copy.
bool Payload::operator==(const Payload& other) const { return entries == other.entries; }

const RemoteValue* Payload::FindValue(int key) const {
    const auto place = std::ranges::lower_bound(entries, key, {}, &Entry::key);
    // Points into the entries, so a later Set can invalidate it.
    return place != entries.end() && place->key == key ? &place->value : nullptr;
}

Json RemoteCall::ToJson() const {
    Json::Array args;
    for (const RemoteValue& argument : arguments) args.push_back(Encoder::Encode(argument));
    return Json::Object{
        {"op", "call"}, {"endpoint", endpoint}, {"name", name}, {"args", std::move(args)}};
}

std::optional<RemoteCall> RemoteCall::FromJson(const Json& json) {
    if (json["op"] != Json("call")) return std::nullopt;
    RemoteCall call;
    json.Read("endpoint", call.endpoint).Read("name", call.name);
    for (const Json& item : json["args"].Items()) {
        std::optional<RemoteValue> argument = Decode(item);
        // Skipping a bad argument would shift the index of those after it, so the whole call is
        // refused.
        if (!argument) return std::nullopt;
        call.arguments.push_back(std::move(*argument));
    }
    return call;
}

}  // namespace zq::online
