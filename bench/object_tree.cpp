// Traversal cost of the object tree: update and render passes over a
// three-level tree and over a flat room, and the churn of children that
// live for one frame.
#include "base/AutoreleasePool.h"
#include "base/Pointer.h"
#include "framework/tree/CompositeObject.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Root -> 10 branches -> 10 twigs each -> leaves spread over the twigs.
struct ThreeLevelTree {
    ph::Pointer<wf::CompositeObject> root { new wf::CompositeObject, ph::adopt };
    int objects = 0;

    explicit ThreeLevelTree(int leafCount)
    {
        const int branches = 10;
        const int twigsPerBranch = 10;
        const int leavesPerTwig = leafCount / (branches * twigsPerBranch);
        for (int b = 0; b < branches; ++b) {
            auto* branch = Adopt(new wf::CompositeObject, root.Get(), b);
            for (int t = 0; t < twigsPerBranch; ++t) {
                auto* twig = Adopt(new wf::CompositeObject, branch, t % 3 - 1);
                for (int l = 0; l < leavesPerTwig; ++l)
                    Adopt(new wf::Object, twig, l % 5 - 2);
            }
        }
        // The first render sorts every list; later frames walk sorted lists.
        root->RenderTree(0);
    }

    template <class T> T* Adopt(T* object, wf::CompositeObject* parent, int z)
    {
        object->SetZ(z);
        parent->Add(object);
        object->Release();
        ++objects;
        return object;
    }
};

benchmark::Counter PerObject(int objects)
{
    return benchmark::Counter(objects, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_UpdatePass(benchmark::State& state)
{
    ThreeLevelTree tree(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ph::AutoreleasePool tick;
        tree.root->UpdateChildren(0.016f);
    }
    state.counters["objects"] = tree.objects;
    state.counters["per_object"] = PerObject(tree.objects);
}

// One composite holding N childless composites, as a room holds its sprites.
void BM_FlatUpdatePass(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    ph::Pointer<wf::CompositeObject> room(new wf::CompositeObject, ph::adopt);
    for (int i = 0; i < count; ++i) {
        auto* prop = new wf::CompositeObject;
        room->Add(prop);
        prop->Release();
    }
    room->RenderTree(0);
    for (auto _ : state) {
        ph::AutoreleasePool tick;
        room->UpdateChildren(0.016f);
    }
    state.counters["per_object"] = PerObject(count);
}

void BM_RenderPass(benchmark::State& state)
{
    ThreeLevelTree tree(static_cast<int>(state.range(0)));
    int frame = 1;
    for (auto _ : state) {
        ph::AutoreleasePool render;
        tree.root->RenderTree(frame++);
    }
    state.counters["objects"] = tree.objects;
    state.counters["per_object"] = PerObject(tree.objects);
}

// Finishes in its first update, so the pass reaps it and the pool frees it.
class OneFrameObject : public wf::Object {
public:
    bool Update(float) override { return false; }
};

void BM_AddAndReap(benchmark::State& state)
{
    const int perFrame = 1000;
    ph::Pointer<wf::CompositeObject> parent(new wf::CompositeObject, ph::adopt);
    const int steady = static_cast<int>(state.range(0));
    for (int i = 0; i < steady; ++i) {
        auto* child = new wf::Object;
        parent->Add(child);
        child->Release();
    }
    for (auto _ : state) {
        ph::AutoreleasePool tick;
        for (int i = 0; i < perFrame; ++i)
            ph::Autorelease(new OneFrameObject)->AttachTo(parent.Get());
        parent->UpdateChildren(0.016f);
    }
    state.counters["steady_children"] = steady;
    state.counters["per_child"] = PerObject(perFrame);
}

// Destroys every child of one large composite, one by one in list order,
// then lets an update pass reap the slots.
void BM_DestroyOneByOne(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        ph::Pointer<wf::CompositeObject> parent(new wf::CompositeObject, ph::adopt);
        std::vector<wf::Object*> objects;
        objects.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            auto* child = new wf::Object;
            parent->Add(child);
            child->Release();
            objects.push_back(child);
        }
        state.ResumeTiming();
        {
            ph::AutoreleasePool pool;
            for (wf::Object* object : objects)
                object->Destroy();
            parent->UpdateChildren(0.016f);
        }
    }
    state.counters["per_object"] = PerObject(count);
}

} // namespace

BENCHMARK(BM_UpdatePass)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_FlatUpdatePass)->Arg(10000)->Arg(50000);
BENCHMARK(BM_RenderPass)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_AddAndReap)->Arg(0)->Arg(1000);
BENCHMARK(BM_DestroyOneByOne)->Arg(10000)->Arg(100000)->Iterations(2)->Unit(benchmark::kMillisecond);
