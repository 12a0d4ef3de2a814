#pragma once

#include <functional>
#include <optional>
#include <typeinfo>

#include "engine/content/content.h"
#include "engine/content/data_node.h"
#include "engine/core/enum_names.h"
#include "engine/core/math.h"

namespace zq {

class Decimal;
class LinkScope;
struct Links;

/// What an asset or a field is read with: it finds other assets and collects the errors.
class ContentReader {
public:
    virtual void Error(const DataNode& at, std::string_view message) = 0;

    /// The asset that the node names, which may not have been read yet. Reports a dangling name.
    template <class T>
    const T* Find(const DataNode& name) {
        return static_cast<const T*>(Resolve(TypeSlot<T>(), name, false));
    }
    /// The same, but read first, for an asset that is made from another.
    template <class T>
    const T* Require(const DataNode& name) {
        return static_cast<const T*>(Resolve(TypeSlot<T>(), name, true));
    }
    /// Reads any value that could be a field.
    template <class T>
    void Read(const DataNode& node, T& value);
    template <class T>
    T Read(const DataNode& node) {
        T value{};
        Read(node, value);
        return value;
    }

    /// The objects that a link may name; set only while a template is read.
    LinkScope* linkScope = nullptr;

protected:
    ~ContentReader() = default;
    virtual const Asset* Resolve(std::size_t kind, const DataNode& name, bool readNow) = 0;
};

/// A parsed value, ready to be written into any number of objects. Empty writes nothing.
using Setter = std::function<void(void* target, const Links* links)>;

struct FieldInfo {
    std::string_view name;
    const std::type_info* type;
    std::function<void*(void* record)> address;
    Setter (*parse)(const DataNode&, ContentReader&);
    bool required = false;
    bool shorthand = false;

    /// Leaving the field out is an error.
    FieldInfo& Required();
    /// A value that is no map stands for this field alone: `Label: Hello`.
    FieldInfo& Shorthand();
};

/// An operation that content may call by name, from a button or an animation.
struct ActionInfo {
    std::string_view name;
    bool takesArgument;
    std::function<void(void* record, const std::string& argument)> call;
};

/// All that a class has declared about itself, without its C++ type.
struct RecordInfo {
    FieldInfo& AddField(FieldInfo field);
    void AddAction(ActionInfo action);
    /// Takes over the declarations of a base class; `toBase` converts a pointer to this record.
    void Inherit(const RecordInfo& base, void* (*toBase)(void*));
    const FieldInfo* FindField(std::string_view name) const;
    const ActionInfo* FindAction(std::string_view name) const;
    /// Reports unknown fields, missing required ones and values of the wrong form.
    Setter Parse(const DataNode& node, ContentReader& reader) const;

    std::vector<FieldInfo> fields;
    std::vector<ActionInfo> actions;
    std::vector<const std::type_info*> neededComponents;
};

template <class T>
Setter ParseField(const DataNode& node, ContentReader& reader);

/// Handed to a class's `static void Describe(Fields<T>&)`, where it declares its fields once.
template <class T>
class Fields {
public:
    explicit Fields(RecordInfo& info) : info(info) {}

    template <class Value, class Owner>
    FieldInfo& Add(std::string_view name, Value Owner::*member) {
        return info.AddField({name, &typeid(Value),
                              [member](void* record) -> void* { return &(Self(record).*member); },
                              &ParseField<Value>});
    }

    /// The method takes nothing, an int or a string.
    template <class Owner, class... Argument>
    void Action(std::string_view name, void (Owner::*method)(Argument...)) {
        info.AddAction({name, sizeof...(Argument) > 0,
                        [method](void* record, [[maybe_unused]] const std::string& text) {
                            (Self(record).*method)(Convert<Argument>(text)...);
                        }});
    }

    /// A template that has this component must have `Other` on the same object.
    template <class Other>
    void Needs() {
        info.neededComponents.push_back(&typeid(Other));
    }

private:
    static T& Self(void* record) { return *static_cast<T*>(record); }
    template <class Argument>
    static auto Convert(const std::string& text) {
        if constexpr (std::is_same_v<Argument, int>) {
            return std::stoi(text);
        } else {
            return text;
        }
    }

    RecordInfo& info;
};

template <class T>
concept Described = requires(Fields<T>& fields) {
    T::Describe(fields);
};

/// The plain kinds of value. Another type joins them with a `ReadValue` in its own namespace.
void ReadValue(const DataNode& node, ContentReader& reader, bool& value);
void ReadValue(const DataNode& node, ContentReader& reader, int& value);
void ReadValue(const DataNode& node, ContentReader& reader, std::int64_t& value);
void ReadValue(const DataNode& node, ContentReader& reader, float& value);
void ReadValue(const DataNode& node, ContentReader& reader, Decimal& value);
void ReadValue(const DataNode& node, ContentReader& reader, std::string& value);
/// `[x, y]`, or one number for every axis.
void ReadValue(const DataNode& node, ContentReader& reader, Vector2& value);
void ReadValue(const DataNode& node, ContentReader& reader, Vector3& value);
/// Euler angles in degrees.
void ReadValue(const DataNode& node, ContentReader& reader, Rotation& value);
/// `"#rrggbb"`, `"#rrggbbaa"`, or a name from content/colors with an optional alpha: `outline/0.5`.
void ReadValue(const DataNode& node, ContentReader& reader, Color& value);
void ReadValue(const DataNode& node, ContentReader& reader, DataNode& value);
int ReadChoice(const DataNode& node, ContentReader& reader,
               std::span<const std::string_view> names);
std::vector<Setter> ParseItems(const DataNode& node, ContentReader& reader,
                               Setter (*parse)(const DataNode&, ContentReader&));

/// How a type is read from content. Specialise it for a type that needs the links.
template <class T>
struct FieldCodec {
    static Setter Parse(const DataNode& node, ContentReader& reader) {
        if constexpr (requires(T & value) { ReadValue(node, reader, value); }) {
            T value{};
            ReadValue(node, reader, value);
            return Constant(std::move(value));
        } else if constexpr (std::is_enum_v<T>) {
            return Constant(T(ReadChoice(node, reader, EnumNames(T{}))));
        } else if constexpr (std::is_pointer_v<T>) {
            return Constant(reader.Find<std::remove_cv_t<std::remove_pointer_t<T>>>(node));
        } else {
            static_assert(Described<T>, "a field's type needs a Describe or a ReadValue");
            static const RecordInfo info = [] {
                RecordInfo made;
                Fields<T> fields(made);
                T::Describe(fields);
                return made;
            }();
            return info.Parse(node, reader);
        }
    }

private:
    static Setter Constant(T value) {
        return [value = std::move(value)](void* target, const Links*) {
            *static_cast<T*>(target) = value;
        };
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static Setter Parse(const DataNode& node, ContentReader& reader) {
        return
            [items = ParseItems(node, reader, &ParseField<T>)](void* target, const Links* links) {
                auto& list = *static_cast<std::vector<T>*>(target);
                list.clear();
                list.resize(items.size());
                for (std::size_t i = 0; i < items.size(); ++i) {
                    if (items[i]) items[i](&list[i], links);
                }
            };
    }
};

template <class T, std::size_t Size>
struct FieldCodec<std::array<T, Size>> {
    static Setter Parse(const DataNode& node, ContentReader& reader) {
        if (node.Items().size() != Size) {
            reader.Error(node, "expected a list of " + std::to_string(Size));
            return {};
        }
        return
            [items = ParseItems(node, reader, &ParseField<T>)](void* target, const Links* links) {
                for (std::size_t i = 0; i < Size; ++i) {
                    if (items[i]) items[i](&(*static_cast<std::array<T, Size>*>(target))[i], links);
                }
            };
    }
};

template <class T>
struct FieldCodec<std::optional<T>> {
    static Setter Parse(const DataNode& node, ContentReader& reader) {
        return [set = ParseField<T>(node, reader)](void* target, const Links* links) {
            if (set) set(&static_cast<std::optional<T>*>(target)->emplace(), links);
        };
    }
};

/// A map of content, as pairs in the order written.
template <class T>
using Named = std::vector<std::pair<std::string, T>>;

template <class T>
struct FieldCodec<Named<T>> {
    static Setter Parse(const DataNode& node, ContentReader& reader) {
        if (!node.IsMap()) reader.Error(node, "expected a map");
        Named<Setter> items;
        for (const auto& [key, value] : node.Entries()) {
            items.emplace_back(key, ParseField<T>(value, reader));
        }
        return [items = std::move(items)](void* target, const Links* links) {
            auto& list = *static_cast<Named<T>*>(target);
            list.clear();
            for (const auto& [key, set] : items) {
                T& value = list.emplace_back(key, T{}).second;
                if (set) set(&value, links);
            }
        };
    }
};

/// `~` leaves the value as it is.
template <class T>
Setter ParseField(const DataNode& node, ContentReader& reader) {
    return node.IsNull() ? Setter() : FieldCodec<T>::Parse(node, reader);
}

template <class T>
void ContentReader::Read(const DataNode& node, T& value) {
    LinkScope* const outer = linkScope;
    linkScope = nullptr;
    const Setter set = ParseField<T>(node, *this);
    linkScope = outer;
    if (set) set(&value, nullptr);
}

}  // namespace zq
