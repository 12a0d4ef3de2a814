/*
 * Turns a data tree into a flat list of objects with prepared setters, so that copies can be made
 * later without parsing. Loading takes two passes: the first lays out the objects and the types of
 * their components, the second parses the component fields while `reader.linkScope` points to a
 * `LinkScope`. Through that scope a link becomes an index into the list, which holds for copies
 * built in the same order. The link search, `World::Build` and the validation at the end rely on
 * parents coming before their children.
 */
#include "engine/scene/template.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "engine/scene/register.h"
#include "engine/scene/world.h"

namespace zq {

REGISTER_ASSET(Template, "arenas", "effects", "objects", "pages", "scenes", "units")

/// Finds the objects that the links of one template name.
class LinkScope {
public:
    LinkScope(const std::vector<Template::Node>& objects, ContentReader& reader)
        : objects(objects), reader(reader) {
        // The keys are views into the names in `objects`, so the list must be complete before this
        // runs and must not change while the scope is in use.
        for (int i = 0; i < int(objects.size()); ++i) byName[objects[i].name].push_back(i);
    }

    // Only the first name may be found by climbing to ancestors. With "Zones/Left", `Zones` is the
    // nearest of that name below the owner, or else below its ancestors, and `Left` must then lie
    // below that `Zones`, though not necessarily as a direct child. A path that leads nowhere is
    // reported and gives -1.
    int Resolve(std::string_view path, const DataNode& at) const {
        int found = owner;
        bool mayClimb = true;
        for (std::string_view rest = path; found >= 0; mayClimb = false) {
            const std::size_t slash = rest.find('/');
            found = Step(found, rest.substr(0, slash), mayClimb, at);
            if (slash == rest.npos) break;
            rest.remove_prefix(slash + 1);
        }
        if (found < 0) {
            reader.Error(at, fmt::format("{} has no object '{}'", objects.front().name, path));
        }
        return found;
    }

    const ActionInfo* FindAction(int object, std::string_view name) const {
        for (const Template::Part& part : objects[object].components) {
            if (const ActionInfo* action = part.type->record.FindAction(name)) return action;
        }
        return nullptr;
    }

    const std::vector<Template::Node>& objects;
    int owner = 0;  ///< The object whose component is being read.

private:
    int Step(int from, std::string_view name, bool mayClimb, const DataNode& at) const {
        if (name == ".") return from;
        if (name == "..") return objects[from].parent;
        for (int top = from; top >= 0; top = mayClimb ? objects[top].parent : -1) {
            if (const int found = Nearest(top, name, at); found >= 0) return found;
        }
        // `Nearest` looks only below `top`, so the root's own name needs this extra test.
        return mayClimb && objects.front().name == name ? 0 : -1;
    }

    int Nearest(int top, std::string_view name, const DataNode& at) const {
        const auto candidates = byName.find(name);
        if (candidates == byName.end()) return -1;
        int nearest = -1, nearestDepth = 0;
        bool tied = false;
        for (const int candidate : candidates->second) {
            const int depth = DepthBelow(top, candidate);
            // A depth of 0 is `top` itself, and -1 lies outside its subtree.
            if (depth <= 0 || (nearest >= 0 && depth > nearestDepth)) continue;
            // A nearer match clears an earlier tie: candidates at depths 2, 2 and 1 give false,
            // true, false. The first is not tied, as its depth is at least 1 and `nearestDepth`
            // starts at 0.
            tied = depth == nearestDepth;
            nearest = candidate;
            nearestDepth = depth;
        }
        if (tied)
            reader.Error(at, fmt::format("several objects named '{}' are equally near", name));
        return nearest;
    }

    // Parents have lower indexes than their children, so the climb can stop once the index is no
    // longer above `top`. If object 3 is a child of the root, the climb goes from 3 to 0: below
    // the root that is a depth of 1, below object 1 it gives -1.
    int DepthBelow(int top, int object) const {
        int depth = 0;
        for (; object > top; object = objects[object].parent) ++depth;
        return object == top ? depth : -1;
    }

    ContentReader& reader;
    std::map<std::string_view, std::vector<int>> byName;
};

namespace {

/// Lays out all objects first, so that a link may name one that comes later.
class TemplateReader {
public:
    TemplateReader(Template& result, ContentReader& reader) : result(result), reader(reader) {}

    void Read(const DataNode& root) {
        AddObject(result.name, -1, root);
        LinkScope scope(result.objects, reader);
        // `ResolveLink` and the `Action` codec take the scope from the reader. It is a local
        // object, so the pointer is cleared before it goes.
        reader.linkScope = &scope;
        for (const Unread& part : unread) {
            scope.owner = part.object;
            ReadComponent(result.objects[part.object], part.index, part.fields);
        }
        reader.linkScope = nullptr;
    }

private:
    // A component whose fields wait for the second pass. It is found again by indexes, as
    // references would break when the vectors grow.
    struct Unread {
        int object;
        std::size_t index;
        DataNode fields;
    };

    void AddObject(const std::string& name, int parent, const DataNode& node) {
        if (!node.IsMap()) reader.Error(node, fmt::format("write the object as '{}: {{}}'", name));
        const int index = int(result.objects.size());
        result.objects.push_back({name, parent});
        for (const auto& [key, value] : node.Entries()) {
            // An uppercase first letter marks a component. The cast is needed because `isupper` is
            // undefined for negative characters.
            if (std::isupper(static_cast<unsigned char>(key[0]))) {
                AddComponent(index, key, value);
            } else if (key != "children") {
                ReadProperty(result.objects[index], key, value);
            }
        }
        // Depth first: a root with the children A and C, where A has a child B, is numbered root
        // 0, A 1, B 2, C 3.
        if (const DataNode* children = node.Find("children")) {
            if (!children->IsMap()) reader.Error(*children, "expected a map from names to objects");
            for (const auto& [key, child] : children->Entries()) AddObject(key, index, child);
        }
    }

    void ReadProperty(Template::Node& object, const std::string& key, const DataNode& value) {
        if (key == "active") return reader.Read(value, object.active);
        if (key == "tag") return reader.Read(value, object.tag);
        if (key == "position") return reader.Read(value, object.pose.position);
        if (key == "rotation") return reader.Read(value, object.pose.rotation);
        if (key == "scale") return reader.Read(value, object.pose.scale);
        if (key == "buildIndex" && object.parent < 0) return reader.Read(value, result.buildIndex);
        reader.Error(value, fmt::format("an object has no '{}'", key));
    }

    void AddComponent(int object, const std::string& name, const DataNode& fields) {
        const ComponentType* type = ComponentType::Find(name);
        if (!type || !type->make) {
            return reader.Error(fields, fmt::format("unknown component '{}'", name));
        }
        if (fields.IsNull()) {
            return reader.Error(fields, fmt::format("write the component as '{}: {{}}'", name));
        }
        auto& components = result.objects[object].components;
        unread.push_back({object, components.size(), fields});
        components.push_back({.type = type, .where = fields.Where()});
    }

    void ReadComponent(Template::Node& object, std::size_t index, DataNode fields) {
        Template::Part& part = object.components[index];
        // `enabled` belongs to the part and not to the component's record, so it is taken out
        // before the record parses the rest.
        if (const DataNode* enabled = fields.Find("enabled")) {
            reader.Read(*enabled, part.enabled);
            std::vector<DataNode::Entry> others(fields.Entries().begin(), fields.Entries().end());
            std::erase_if(others, [](const auto& entry) { return entry.key == "enabled"; });
            fields = DataNode::Map(std::move(others), fields.Where());
        }
        part.setFields = part.type->record.Parse(fields, reader);

        // All components of the object are already listed, so the order in which they are written
        // does not matter here.
        for (const std::type_info* needed : part.type->record.neededComponents) {
            const auto serves = [&](const Template::Part& other) {
                return other.type->Is(*needed);
            };
            if (std::ranges::any_of(object.components, serves)) continue;
            const ComponentType* missing = ComponentType::Find(*needed);
            reader.Error(fields, fmt::format("{} needs a {} on the same object", part.type->name,
                                             missing ? missing->name : needed->name()));
        }
    }

    Template& result;
    ContentReader& reader;
    std::vector<Unread> unread;
};

bool DerivesFrom(std::string_view name, std::string_view baseName) {
    const ComponentType* type = ComponentType::Find(name);
    const ComponentType* base = type ? ComponentType::Find(baseName) : nullptr;
    return base && type->Is(*base->type);
}

// Lets a component be written as a bare value: if its shorthand field is `speed`, the value 5
// becomes a map with `speed: 5`. A null stays null, which `AddComponent` refuses.
DataNode ComponentInFull(std::string_view name, const DataNode& value) {
    const ComponentType* type =
        value.IsMap() || value.IsNull() ? nullptr : ComponentType::Find(name);
    if (!type) return value;
    const auto field = std::ranges::find_if(type->record.fields, &FieldInfo::shorthand);
    if (field == type->record.fields.end()) return value;
    return DataNode::Map({{std::string(field->name), value}}, value.Where());
}

LinkScope* ScopeFor(const DataNode& link, ContentReader& reader) {
    if (!reader.linkScope) reader.Error(link, "only a component's field can name an object");
    return reader.linkScope;
}

// `index` advances in step with the walk over the copy, in the order in which `AddObject` numbered
// the objects. The copy must still have the template's objects and components in their places, or
// problems would be shown with the wrong source line.
void Validate(const Template& source, const SceneObject& object, std::size_t& index,
              std::set<std::string>& found) {
    const Template::Node& node = source.objects[index++];
    for (std::size_t i = 0; i < node.components.size(); ++i) {
        std::vector<std::string> problems;
        object.Components()[i]->Validate(problems);
        for (const std::string& problem : problems) {
            found.insert(fmt::format("{}: {} (in {})", node.components[i].where.Text(), problem,
                                     source.name));
        }
    }
    for (const auto& child : object.Children()) Validate(source, *child, index, found);
}

}  // namespace

const TreeRules Template::kTreeRules{&DerivesFrom, &ComponentInFull};

void Template::Load(const DataNode& node, ContentReader& reader) {
    if (node.Where().file) file = *node.Where().file;
    TemplateReader(*this, reader).Read(node);
}

// With a null `accepts`, an object with that path is enough. Otherwise components are made from
// the listed types just to be tested. Only the types matter, so the linked object may be one whose
// fields are not parsed yet.
int ResolveLink(const DataNode& path, ContentReader& reader, bool (*accepts)(const Component&)) {
    const LinkScope* scope = ScopeFor(path, reader);
    const int index = scope ? scope->Resolve(path.Text(), path) : -1;
    if (index < 0 || !accepts) return index;
    for (const Template::Part& part : scope->objects[index].components) {
        if (accepts(*part.type->make())) return index;
    }
    reader.Error(path, fmt::format("'{}' lacks the component that this field needs", path.Text()));
    return -1;
}

// Reads forms such as "Panel/Door.Open(3)": the path is `Panel/Door`, the operation `Open` and the
// argument `3`. The bracket is cut off first, so that a dot in the argument is not taken for the
// one before the operation. A failure is reported and gives an empty setter.
Setter FieldCodec<Action>::Parse(const DataNode& node, ContentReader& reader) {
    const LinkScope* scope = ScopeFor(node, reader);
    if (!scope) return {};

    std::string_view call = node.Text();
    std::string argument;
    const std::size_t bracket = call.find('(');
    const bool hasArgument = bracket != call.npos && call.ends_with(')');
    if (hasArgument) {
        argument = call.substr(bracket + 1, call.size() - bracket - 2);
        call = call.substr(0, bracket);
    }
    const std::size_t dot = call.rfind('.');
    const std::string_view name = dot == call.npos ? call : call.substr(dot + 1);

    // Without a path, the operation is sought on the owner and then on its ancestors, up to the
    // root.
    int index = scope->owner;
    if (dot != call.npos) {
        index = scope->Resolve(call.substr(0, dot), node);
        if (index < 0) return {};
    } else {
        while (index > 0 && !scope->FindAction(index, name)) index = scope->objects[index].parent;
    }
    const ActionInfo* action = scope->FindAction(index, name);
    // "Open()" counts as having an argument, an empty one, so it fits only an operation that takes
    // one.
    if (!action || action->takesArgument != hasArgument) {
        reader.Error(node, fmt::format("there is no operation to call as '{}'", node.Text()));
        return {};
    }
    // `index` picks the target among the objects of the copy being built. The action's own name is
    // captured because the local `name` is only a view into the node's text.
    return [index, name = action->name, argument](void* target, const Links* links) {
        *static_cast<Action*>(target) = Action::Find(*links->objects[index], name, argument);
    };
}

const SceneObject& Inspect(const Template& source) { return World::Current().Inspect(source); }

void Tune(const Template& source, std::function<void(SceneObject&)> change) {
    World::Current().Tune(source, std::move(change));
}

// Checks the inspected copies, building those that do not exist yet, so tunings count too. The set
// sorts the messages and drops repeated ones.
std::vector<std::string> ValidateTemplates() {
    std::set<std::string> found;
    for (const Template* source : GetContent().All<Template>()) {
        std::size_t index = 0;
        Validate(*source, Inspect(*source), index, found);
    }
    return {found.begin(), found.end()};
}

}  // namespace zq
