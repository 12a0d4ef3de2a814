#pragma once

#include <concepts>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace zq {

/// One JSON value, and the mapper that turns it into records.
///
/// Reading never fails: whatever is missing, or of another kind than asked for, leaves the default.
/// A record takes part by naming its fields:
///
///     void ReadJson(const Json& json) { json.Read("rank", rank).Read("isMe", isMe); }
class Json {
public:
    using Array = std::vector<Json>;
    /// Members keep the order in which they were added.
    using Object = std::vector<std::pair<std::string, Json>>;

    Json();
    Json(bool truth);
    template <std::integral Integer>
    Json(Integer number) : value(static_cast<std::int64_t>(number)) {}
    Json(double number);
    Json(const char* text);
    Json(std::string_view text);
    Json(std::string text);
    Json(Array items);
    Json(Object members);
    Json(const Json&);
    Json(Json&&) noexcept;
    Json& operator=(const Json&);
    Json& operator=(Json&&) noexcept;
    ~Json();

    /// Empty for text that is not JSON, or that nests absurdly deep.
    static std::optional<Json> Parse(std::string_view text);
    /// One line. Bytes that are not UTF-8 become the replacement character.
    std::string ToString() const;

    bool IsNull() const;
    bool IsNumber() const;
    bool IsString() const;
    bool IsArray() const;
    bool IsObject() const;

    /// Null when there is no such member.
    const Json& operator[](std::string_view key) const;
    /// Adds or replaces a member; any other value first becomes an empty object.
    Json& Set(std::string_view key, Json member);
    /// Empty unless this is an array.
    const Array& Items() const;
    /// Empty unless this is an object.
    const Object& Members() const;

    /// This value as a bool, int, std::int64_t, float, double, string, record, or a list of those.
    template <class T>
    T As(T fallback = {}) const {
        ReadInto(fallback);
        return fallback;
    }

    /// Fills `field` from the member `key`, when there is one.
    template <class T>
    const Json& Read(std::string_view key, T& field) const {
        (*this)[key].ReadInto(field);
        return *this;
    }

    bool operator==(const Json& other) const;

    friend std::ostream& operator<<(std::ostream& stream, const Json& json);

private:
    struct Converter;

    void ReadInto(bool& field) const;
    void ReadInto(int& field) const;
    void ReadInto(std::int64_t& field) const;
    void ReadInto(float& field) const;
    void ReadInto(double& field) const;
    void ReadInto(std::string& field) const;
    template <class T>
    void ReadInto(std::optional<T>& field) const {
        if (!IsNull()) field = As<T>();
    }
    template <class T>
    void ReadInto(std::vector<T>& field) const {
        if (!IsArray()) return;
        field.clear();
        for (const Json& item : Items()) field.push_back(item.As<T>());
    }
    template <class Record>
    void ReadInto(Record& record) const {
        record.ReadJson(*this);
    }

    std::variant<std::monostate, bool, std::int64_t, double, std::string, Array, Object> value;
};

}  // namespace zq
