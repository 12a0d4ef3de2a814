/*
 * Holds a JSON value as a variant and moves it to and from text by way of the nlohmann library,
 * whose types stay inside this source. Parse checks the text and its depth before Converter copies
 * the library's tree into ours, and ToString goes the other way. Lookups answer with shared empty
 * values and the ReadInto overloads leave a field alone when the kind does not fit, so callers can
 * chain reads without checking first.
 */
#include "engine/json/json.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <ostream>

namespace zq {
namespace {

using Parsed = nlohmann::ordered_json;

/// Values are copied and destroyed by recursion, so hostile text must not choose the depth.
constexpr int kMaxDepth = 64;
// 2 to the power 63, one more than the largest std::int64_t. A double holds it exactly, which it
// cannot do for that largest value itself.
constexpr double kInt64Limit = 0x1p63;

template <class T, class Variant>
const T& HeldOrEmpty(const Variant& variant) {
    // Static, because callers get a reference that must outlast this call.
    static const T empty;
    const T* held = std::get_if<T>(&variant);
    return held ? *held : empty;
}

}  // namespace

/// Translates between our values and those of the library that reads and writes the text.
struct Json::Converter {
    static Json From(const Parsed& parsed) {
        if (parsed.is_array()) {
            Array items;
            for (const Parsed& item : parsed) items.push_back(From(item));
            return items;
        }
        if (parsed.is_object()) {
            Object members;
            for (const auto& member : parsed.items()) {
                members.emplace_back(member.key(), From(member.value()));
            }
            return members;
        }
        if (parsed.is_string()) return parsed.get<std::string>();
        if (parsed.is_boolean()) return parsed.get<bool>();
        if (!parsed.is_number()) return {};
        const double number = parsed.get<double>();
        // 5 stays whole, while 5.0 and anything from the limit up become a double. The test is
        // made on the rounded double, so 9223372036854775807 reaches the limit too and is kept as
        // a double.
        if (parsed.is_number_float() || number >= kInt64Limit) return number;
        return parsed.get<std::int64_t>();
    }

    static Parsed To(const Json& json) { return std::visit(Converter(), json.value); }

    Parsed operator()(std::monostate) const { return nullptr; }
    // Takes bool, whole number, double and string. Arrays and objects also match, but there the
    // overloads that are not templates win.
    Parsed operator()(const auto& plain) const { return plain; }
    Parsed operator()(const Array& items) const {
        Parsed array = Parsed::array();
        for (const Json& item : items) array.push_back(To(item));
        return array;
    }
    Parsed operator()(const Object& members) const {
        Parsed object = Parsed::object();
        for (const auto& [key, member] : members) object[key] = To(member);
        return object;
    }
};

Json::Json() = default;
Json::Json(bool truth) : value(truth) {}
Json::Json(double number) : value(number) {}
// Without this overload a string literal would turn into a bool, since that conversion from a
// pointer is built in and beats one to std::string_view. The text must not be null.
Json::Json(const char* text) : value(std::string(text)) {}
Json::Json(std::string_view text) : value(std::string(text)) {}
Json::Json(std::string text) : value(std::move(text)) {}
Json::Json(Array items) : value(std::move(items)) {}
Json::Json(Object members) : value(std::move(members)) {}
Json::Json(const Json&) = default;
Json::Json(Json&&) noexcept = default;
Json& Json::operator=(const Json&) = default;
Json& Json::operator=(Json&&) noexcept = default;
Json::~Json() = default;

std::optional<Json> Json::Parse(std::string_view text) {
    bool isTooDeep = false;
    const auto limitDepth = [&](int depth, Parsed::parse_event_t, Parsed&) {
        // The outermost value has depth 0, so a number inside 64 arrays still passes and one
        // inside 65 does not. Once set, the flag turns down everything that follows, so no deep
        // tree is built.
        isTooDeep = isTooDeep || depth > kMaxDepth;
        return !isTooDeep;
    };
    const Parsed parsed = Parsed::parse(text, limitDepth, /*allow_exceptions=*/false);
    // A value turned down by the callback merely drops out of its parent, so without the flag the
    // rest would pass for the whole text.
    if (isTooDeep || parsed.is_discarded()) return std::nullopt;
    return Converter::From(parsed);
}

std::string Json::ToString() const {
    // With the replace handler, bad UTF-8 does not make the library throw. NaN and infinity are
    // written as null.
    return Converter::To(*this).dump(-1, ' ', false, Parsed::error_handler_t::replace);
}

bool Json::IsNull() const { return std::holds_alternative<std::monostate>(value); }
bool Json::IsNumber() const {
    return std::holds_alternative<std::int64_t>(value) || std::holds_alternative<double>(value);
}
bool Json::IsString() const { return std::holds_alternative<std::string>(value); }
bool Json::IsArray() const { return std::holds_alternative<Array>(value); }
bool Json::IsObject() const { return std::holds_alternative<Object>(value); }

const Json& Json::operator[](std::string_view key) const {
    static const Json null;
    const Object& members = Members();
    // A linear search, in which the first of equal keys wins. The reference found lasts only until
    // this object changes.
    const auto found = std::ranges::find(members, key, &Object::value_type::first);
    return found == members.end() ? null : found->second;
}

Json& Json::Set(std::string_view key, Json member) {
    Object& members = IsObject() ? std::get<Object>(value) : value.emplace<Object>();
    const auto found = std::ranges::find(members, key, &Object::value_type::first);
    if (found == members.end()) {
        members.emplace_back(key, std::move(member));
    } else {
        found->second = std::move(member);
    }
    return *this;
}

const Json::Array& Json::Items() const { return HeldOrEmpty<Array>(value); }
const Json::Object& Json::Members() const { return HeldOrEmpty<Object>(value); }

// The kind counts as well as the value, so a whole 1 differs from the double 1.0, and objects with
// the same members in another order differ.
bool Json::operator==(const Json& other) const { return value == other.value; }

void Json::ReadInto(bool& field) const {
    if (const bool* truth = std::get_if<bool>(&value)) field = *truth;
}

void Json::ReadInto(int& field) const {
    // Goes through the 64-bit reading, so 3.9 gives 3, while 3000000000 does not fit an int and
    // leaves the field as it was.
    const std::int64_t number = As<std::int64_t>(field);
    if (std::in_range<int>(number)) field = static_cast<int>(number);
}

void Json::ReadInto(std::int64_t& field) const {
    if (const auto* whole = std::get_if<std::int64_t>(&value)) field = *whole;
    const double* real = std::get_if<double>(&value);
    // Converting a double beyond the range would be undefined behaviour. NaN fails the comparison
    // as well, so it also leaves the field alone.
    if (real && std::abs(*real) < kInt64Limit) field = static_cast<std::int64_t>(*real);
}

void Json::ReadInto(float& field) const {
    const double number = As<double>(field);
    // 1e300 is too large for a float and leaves the field unchanged.
    if (std::abs(number) <= std::numeric_limits<float>::max()) field = static_cast<float>(number);
}

void Json::ReadInto(double& field) const {
    // Whole numbers beyond 2 to the power 53 may be rounded here.
    if (const auto* whole = std::get_if<std::int64_t>(&value)) field = static_cast<double>(*whole);
    if (const double* real = std::get_if<double>(&value)) field = *real;
}

void Json::ReadInto(std::string& field) const {
    if (const auto* text = std::get_if<std::string>(&value)) field = *text;
}

std::ostream& operator<<(std::ostream& stream, const Json& json) {
    return stream << json.ToString();
}

}  // namespace zq
