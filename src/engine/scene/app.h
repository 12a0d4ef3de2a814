#pragma once

#include <functional>
#include <memory>

#include "engine/core/platform.h"
#include "engine/core/ref.h"
#include "engine/scene/scene_loader.h"

namespace zq {

class Content;
class World;

/// The order in which the engine's systems take their turn in each phase of a frame.
enum class SystemOrder { Navigation, Physics, Animation, Interface, Rendering, Other };

/// A part of the engine that serves many components of one App, such as navigation. It is made on
/// first use and declares its place as `static constexpr SystemOrder kOrder`.
class System {
public:
    virtual ~System() = default;

    /// In every fixed step, after the components.
    virtual void FixedStep() {}
    virtual void HandleInput() {}
    /// In every frame, after the components and the routines.
    virtual void Update(float /*seconds*/) {}
};

/// One phone: its scenes, its time and the platform that it was handed. Apps share nothing but
/// their content, so any number of them can run in one process.
class App final : public Tracked {
public:
    /// While it exists, `X::instance()`, `Instantiate` and the like on this thread mean this App.
    class Scope {
    public:
        explicit Scope(App& app);
        Scope(const Scope&) = delete;
        ~Scope();

    private:
        App* outer;
    };

    /// Throws when none is running.
    static App& Current();

    /// The platform needs a `Clock`. Throws when the content has errors.
    App(std::shared_ptr<const Content> content, Platform platform);
    ~App();

    /// Runs one frame, up to the clock's present: deliveries, everything that has fallen due in
    /// the order of its instant, input, per-frame updates, a scene switch, and presentation.
    void RunFrame();
    /// Runs one callback as this App. An exception ends only the callback and is logged.
    /// Afterwards new objects start and destroyed ones go, unless it was called from another.
    void Run(const std::function<void()>& callback);

    Platform& GetPlatform() { return platform; }
    const Content& GetContent() const { return *content; }
    SceneLoader& Scenes() { return scenes; }
    World& GetWorld() { return *world; }
    float FrameSeconds() const { return frameSeconds; }
    /// How far engine time is behind the present. After a slow frame that is much, until all that
    /// fell due meanwhile has run.
    Micros Backlog() const;
    /// For a fixed step to call: engine time is to run `span` further than the present, made up
    /// as time that was held is.
    void Hasten(Micros span);
    /// How far engine time is behind the present because it was held, less what has been made up
    /// since.
    Micros HeldBack() const { return spread - hastened; }
    /// Engine time gives up what it is behind for having been held: it is not made up.
    void ForgoHeldTime();

    template <class T>
    T& GetSystem() {
        const std::size_t slot = TypeSlot<T>();
        if (slot >= systemsByType.size() || !systemsByType[slot]) {
            AddSystem(slot, T::kOrder, std::make_unique<T>());
        }
        return static_cast<T&>(*systemsByType[slot]);
    }

    /// Engine seconds per real second.
    float timeScale = 1;
    /// Asked before each fixed step. While it answers true, engine time stands still before that
    /// step, and nothing that falls due from then on runs; frames, input and drawing go on. Unlike
    /// a time scale of 0 it loses no time: once it answers false, what fell due meanwhile is made
    /// up, in order, at most as fast again as time passes, so that nothing runs by leaps.
    std::function<bool()> holdsTime;

private:
    struct OrderedSystem {
        SystemOrder order;
        std::unique_ptr<System> system;
    };

    void AddSystem(std::size_t slot, SystemOrder order, std::unique_ptr<System> system);
    void ForEachSystem(const std::function<void(System&)>& call);
    void ForEachDevice(void (Device::*call)());
    void AdvanceToFrameEnd();
    void RunFixedStep();

    std::shared_ptr<const Content> content;
    std::unique_ptr<World> world;  ///< Outlives the devices, which may hold handles into it.
    Platform platform;
    SceneLoader scenes;
    std::vector<OrderedSystem> systems;
    std::vector<System*> systemsByType;
    Micros lastFrame;     ///< On the monotonic clock.
    Micros frameEnd = 0;  ///< The same instant in engine time.
    Micros nextStep;      ///< In engine time.
    /// Of the time by which engine time is behind the present, what is made up bit by bit.
    Micros spread = 0;
    Micros hastened = 0;  ///< Of that, what a fixed step asked for.
    float frameSeconds = 0;
    int callbackDepth = 0;
};

/// A system of the running App.
template <class T>
T& GetSystem() {
    return App::Current().GetSystem<T>();
}

}  // namespace zq
