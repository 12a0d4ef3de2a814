#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/math.h"

namespace zq {
class Json;
}

namespace zq::online {

struct RemoteValue;

/// A map from small numbers to values: the body of a message to another phone.
class Payload {
public:
    struct Entry;

    /// Adds or replaces a value. Calls can be chained.
    Payload& Set(int key, RemoteValue value);
    /// None when the key is missing or holds another type.
    template <class T>
    const T* Find(int key) const;

    /// In the order of their keys.
    const std::vector<Entry>& Entries() const { return entries; }
    bool operator==(const Payload& other) const;

private:
    const RemoteValue* FindValue(int key) const;

    std::vector<Entry> entries;
};

/// A value that can cross to another phone. It arrives with the same type and the same bits, except
/// that every float which is not finite arrives as NaN.
struct RemoteValue
    : std::variant<std::int32_t, std::int64_t, float, std::string, Vector3, Payload> {
    using variant::variant;

    /// None when it is of another type.
    template <class T>
    const T* As() const {
        return std::get_if<T>(this);
    }
};

struct Payload::Entry {
    int key;
    RemoteValue value;

    bool operator==(const Entry&) const = default;
};

template <class T>
const T* Payload::Find(int key) const {
    const RemoteValue* value = FindValue(key);
    return value ? value->As<T>() : nullptr;
}

/// A call to the endpoint with the same number on the other phones of a room. What a peer sends can
/// be anything, so a receiver checks the types and the values.
struct RemoteCall {
    /// None when there is no such argument or it is of another type.
    template <class T>
    const T* Argument(std::size_t index) const {
        return index < arguments.size() ? arguments[index].As<T>() : nullptr;
    }

    /// The wire form of docs/protocol.md.
    Json ToJson() const;
    /// Empty for anything that `ToJson` would not have written.
    static std::optional<RemoteCall> FromJson(const Json& json);

    int endpoint = 0;
    std::string name;
    std::vector<RemoteValue> arguments;
};

}  // namespace zq::online
