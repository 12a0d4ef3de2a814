/*
 * Turns YAML nodes into values and parses whole records against the declarations of a class. Each
 * ReadValue overload hands text that does not fit to the reader as an error and carries on, so one
 * load can collect many errors. RecordInfo::Parse matches the entries of a map to declared fields
 * and yields one Setter, which can write the same values into many records. Lookup by name favours
 * later declarations, so a base has to be inherited before the class adds its own.
 */
#include "engine/content/fields.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "engine/content/asset_kind.h"
#include "engine/core/decimal.h"

namespace zq {
namespace {

/// A colour of the game's palette.
struct NamedColor : Asset {
    void Load(const DataNode& node, ContentReader& reader) { reader.Read(node, color); }

    Color color;
};
REGISTER_ASSET(NamedColor, "colors")

template <class Number, class... Base>
bool ParseNumber(std::string_view text, Number& value, Base... base) {
    // from_chars stops at the first character it cannot use, so the end is compared too: `12px`
    // fails. By then value already holds 12, so a failure does not mean it is unchanged.
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value, base...);
    return result.ec == std::errc() && result.ptr == end;
}

void ReportExpected(const DataNode& node, ContentReader& reader, std::string_view what) {
    reader.Error(node, node.IsScalar() ? fmt::format("expected {}, not '{}'", what, node.Text())
                                       : fmt::format("expected {}", what));
}

// A lone scalar is read once per axis, so 2 becomes (2, 2, 2). A map or a null node has no items
// and so fails the size test.
void ReadAxes(const DataNode& node, ContentReader& reader, std::initializer_list<float*> axes) {
    if (!node.IsScalar() && node.Items().size() != axes.size()) {
        return ReportExpected(node, reader, fmt::format("a list of {} numbers", axes.size()));
    }
    std::size_t i = 0;
    for (float* axis : axes) ReadValue(node.IsScalar() ? node : node.Items()[i++], reader, *axis);
}

// With eight digits the low byte is the alpha: ff000080 gives ff0000 and 128 / 255, about 0.5. The
// length is tested because from_chars would also take shorter numbers.
bool ParseHexColor(std::string_view digits, Color& color) {
    unsigned bits = 0;
    if ((digits.size() != 6 && digits.size() != 8) || !ParseNumber(digits, bits, 16)) return false;
    color = digits.size() == 6 ? Color::Rgb(bits) : Color::Rgb(bits >> 8, float(bits & 255) / 255);
    return true;
}

template <class Info>
const Info* FindByName(const std::vector<Info>& list, std::string_view name) {
    // From the back, so that a class's own declaration hides its base's.
    const auto found = std::ranges::find(list.rbegin(), list.rend(), name, &Info::name);
    return found == list.rend() ? nullptr : &*found;
}

}  // namespace

void ReadValue(const DataNode& node, ContentReader& reader, bool& value) {
    value = node.Text() == "true";
    if (!value && node.Text() != "false") ReportExpected(node, reader, "true or false");
}

void ReadValue(const DataNode& node, ContentReader& reader, int& value) {
    if (!ParseNumber(node.Text(), value)) ReportExpected(node, reader, "a whole number");
}

void ReadValue(const DataNode& node, ContentReader& reader, std::int64_t& value) {
    if (!ParseNumber(node.Text(), value)) ReportExpected(node, reader, "a whole number");
}

void ReadValue(const DataNode& node, ContentReader& reader, float& value) {
    // from_chars also accepts `inf` and `nan`, which isfinite refuses. The value is reset because
    // it may already hold one.
    if (ParseNumber(node.Text(), value) && std::isfinite(value)) return;
    value = 0;
    ReportExpected(node, reader, "a number");
}

void ReadValue(const DataNode& node, ContentReader& reader, Decimal& value) {
    if (const auto parsed = Decimal::Parse(node.Text())) {
        value = *parsed;
    } else {
        ReportExpected(node, reader, "a decimal number");
    }
}

void ReadValue(const DataNode& node, ContentReader& reader, std::string& value) {
    if (!node.IsScalar()) ReportExpected(node, reader, "a text");
    value = node.Text();
}

void ReadValue(const DataNode& node, ContentReader& reader, Vector2& value) {
    ReadAxes(node, reader, {&value.x, &value.y});
}

void ReadValue(const DataNode& node, ContentReader& reader, Vector3& value) {
    ReadAxes(node, reader, {&value.x, &value.y, &value.z});
}

void ReadValue(const DataNode& node, ContentReader& reader, Rotation& value) {
    if (!node.IsList()) return ReportExpected(node, reader, "[pitch, yaw, roll]");
    value = Rotation::Euler(reader.Read<Vector3>(node));
}

void ReadValue(const DataNode& node, ContentReader& reader, Color& value) {
    const std::string_view text = node.Text();
    // Without a slash this is the whole length; `outline/0.5` splits into outline and 0.5. A node
    // that is no scalar has no text and ends as an empty name.
    const std::size_t slash = std::min(text.find('/'), text.size());
    const std::string name(text.substr(0, slash));
    if (name.empty() || (name[0] == '#' && !ParseHexColor(name.substr(1), value))) {
        return ReportExpected(node, reader, "a colour");
    }
    if (name[0] != '#') {
        // Require and not Find, since the colour is copied at once and must have been read by now.
        // Without an asset, value keeps what it had.
        const auto* named = reader.Require<NamedColor>(DataNode::Scalar(name, node.Where()));
        if (named) value = named->color;
    }
    if (slash < text.size() && !ParseNumber(text.substr(slash + 1), value.a)) {
        ReportExpected(node, reader, "an alpha after the slash");
    }
}

void ReadValue(const DataNode& node, ContentReader&, DataNode& value) { value = node; }

// The result is a position in names, which FieldCodec casts to the enum, so the names must stand
// in the order of the values from 0 up. An unknown name gives 0.
int ReadChoice(const DataNode& node, ContentReader& reader,
               std::span<const std::string_view> names) {
    const auto found = std::ranges::find(names, node.Text());
    if (found != names.end()) return int(found - names.begin());
    ReportExpected(node, reader, fmt::format("one of {}", fmt::join(names, ", ")));
    return 0;
}

std::vector<Setter> ParseItems(const DataNode& node, ContentReader& reader,
                               Setter (*parse)(const DataNode&, ContentReader&)) {
    if (!node.IsList()) ReportExpected(node, reader, "a list");
    std::vector<Setter> items;
    for (const DataNode& item : node.Items()) items.push_back(parse(item, reader));
    return items;
}

FieldInfo& FieldInfo::Required() {
    required = true;
    return *this;
}

FieldInfo& FieldInfo::Shorthand() {
    shorthand = true;
    return *this;
}

// The reference points into the vector and is good only until the next field is added, so Required
// and Shorthand belong directly on the call.
FieldInfo& RecordInfo::AddField(FieldInfo field) { return fields.emplace_back(std::move(field)); }

void RecordInfo::AddAction(ActionInfo action) { actions.push_back(std::move(action)); }

// The copies refer to the declarations in base, so base must outlive this record and gain no more
// fields or actions. neededComponents is assigned, not appended, so this comes before any Needs of
// the class itself.
void RecordInfo::Inherit(const RecordInfo& base, void* (*toBase)(void*)) {
    for (const FieldInfo& field : base.fields) {
        AddField(field).address = [&field, toBase](void* record) {
            return field.address(toBase(record));
        };
    }
    for (const ActionInfo& action : base.actions) {
        AddAction({action.name, action.takesArgument,
                   [&action, toBase](void* record, const std::string& argument) {
                       action.call(toBase(record), argument);
                   }});
    }
    neededComponents = base.neededComponents;
}

const FieldInfo* RecordInfo::FindField(std::string_view name) const {
    return FindByName(fields, name);
}

const ActionInfo* RecordInfo::FindAction(std::string_view name) const {
    return FindByName(actions, name);
}

Setter RecordInfo::Parse(const DataNode& node, ContentReader& reader) const {
    if (!node.IsMap()) {
        // A bare value is wrapped as a map with the shorthand field as its only key and parsed
        // again, so the check for required fields still applies.
        const auto field = std::ranges::find_if(fields, &FieldInfo::shorthand);
        if (field == fields.end()) {
            ReportExpected(node, reader, "a map of fields");
            return {};
        }
        return Parse(DataNode::Map({{std::string(field->name), node}}, node.Where()), reader);
    }

    // Holds pointers into fields, so this RecordInfo must stay alive and unchanged as long as the
    // returned Setter. Empty setters, as from `~`, are left out because calling one would throw.
    std::vector<std::pair<const FieldInfo*, Setter>> setters;
    for (const auto& [key, value] : node.Entries()) {
        const FieldInfo* field = FindField(key);
        if (!field) {
            reader.Error(value, fmt::format("unknown field '{}'", key));
        } else if (Setter set = field->parse(value, reader)) {
            setters.emplace_back(field, std::move(set));
        }
    }
    for (const FieldInfo& field : fields) {
        // Checked per declaration: a field that a base requires stays required when the class
        // declares it again. Writing `~` counts as leaving it out.
        if (!field.required) continue;
        if (const DataNode* given = node.Find(field.name); !given || given->IsNull()) {
            reader.Error(node, fmt::format("the field '{}' is missing", field.name));
        }
    }
    return [setters = std::move(setters)](void* record, const Links* links) {
        for (const auto& [field, set] : setters) set(field->address(record), links);
    };
}

}  // namespace zq
