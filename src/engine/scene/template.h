#pragma once

#include "engine/content/asset_kind.h"
#include "engine/scene/component.h"

namespace zq {

/// A tree of objects and components, checked and ready to be copied into the scene without any
/// parsing. A scene is a template too: loading it puts its children at the top of the world.
struct Template : Asset {
    struct Part {
        const ComponentType* type;
        bool enabled = true;
        Setter setFields;
        SourceLocation where;
    };
    struct Node {
        std::string name;
        int parent = -1;
        std::string tag;
        bool active = true;
        Pose pose;
        std::vector<Part> components;
    };

    static const TreeRules kTreeRules;
    void Load(const DataNode& node, ContentReader& reader);

    /// The file it was written in, such as "units/tanks.yaml".
    std::string file;
    /// A scene's place in the order of the app's scenes, or -1.
    int buildIndex = -1;
    /// The root first, and every object before its children.
    std::vector<Node> objects;
};

/// The running App's inert copy of a template, to read values from: linked, but never created.
const SceneObject& Inspect(const Template& source);

/// Changes the template for the running App: `change` is applied to the root of every later copy,
/// after the template's own values and earlier changes.
void Tune(const Template& source, std::function<void(SceneObject&)> change);

/// What the components' `Validate` find in all templates, each as "file:line: what is wrong".
std::vector<std::string> ValidateTemplates();

}  // namespace zq
