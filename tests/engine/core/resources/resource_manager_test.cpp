/*
 * Checks that a resource manager keeps one object per path, that references decide how long it
 * lives, and that everything ends in order whether the root or the manager goes first. GetResource
 * returns the managed object or loads its file through the root, and its flag decides whether the
 * caller is given a reference. Most tests use a LocalTextManager of their own, so their entries do
 * not mix, and a MountedFolder supplies the files. The shutdown tests make a separate Root,
 * release it and only then delete it.
 */
#include "engine/core/object/property.h"
#include "engine/core/root/root.h"
#include "tests/engine/core/object/test_classes.h"
#include "tests/engine/core/resources/resource_test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace Vek;
using VekTest::LocalTextManager;
using VekTest::LogCapture;
using VekTest::MountedFolder;
using VekTest::TextResource;

TEST(ResourceManagers, PathsAreKeysComparedByteForByte) {
    MountedFolder folder;
    folder.Write("data\\Case.txt", "upper");
    folder.Write("data\\case.txt", "lower");
    LocalTextManager mgr;
    EXPECT_EQ(mgr.GetName(), "Test_TextResourceManager");

    // Passing true gives the caller a reference that has to be released by hand, so the count is 1
    // after this load.
    TextResource* upper = mgr.GetResource("data\\Case.txt", true);
    TextResource* lower = mgr.GetResource("data\\case.txt", true);
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(lower, nullptr);
    EXPECT_NE(upper, lower) << "two letter cases are two resources";
    EXPECT_EQ(upper->GetName(), "data\\Case.txt");
    EXPECT_EQ(upper->m_Text, "upper");

    EXPECT_EQ(mgr.GetResource("data\\Case.txt", true), upper);
    EXPECT_EQ(upper->GetRefCount(), 2);
    // The same object comes back, but false adds no reference and the count stays at 2.
    EXPECT_EQ(mgr.GetResource("data\\Case.txt", false), upper);
    EXPECT_EQ(upper->GetRefCount(), 2);

    std::vector<Object*> all;
    EXPECT_EQ(mgr.EnumObjects(VEK_GROUP_DEFAULT, all), 2u);
    // Names are ordered by byte value, and C (0x43) comes before c (0x63).
    EXPECT_EQ(all, (std::vector<Object*>{upper, lower})) << "name order";
    EXPECT_EQ(upper->GetGroupOfParent(&mgr), 0);
    // The manager is the resource's parent without holding it: its entry adds no reference, so the
    // callers' references alone keep the count up.
    EXPECT_FALSE(mgr.HoldsChild(upper, 0));

    // A weak pointer is needed to see the deletion, since lower itself is left dangling by the
    // release.
    WeakPtr<TextResource> gone(lower);
    lower->Release();
    EXPECT_EQ(gone.Get(), nullptr);
    EXPECT_EQ(mgr.FindObject("data\\case.txt"), nullptr) << "the last release erases the entry";
    // Two releases answer the two requests made with true; the request with false owes none.
    upper->Release();
    upper->Release();
    EXPECT_EQ(mgr.GetResourceCount(), 0u);
}

TEST(ResourceManagers, MissingOrBrokenFilesGiveTheDefaultAndNoEntry) {
    MountedFolder folder;
    // TextResource::Load returns false for text that starts with bad.
    folder.Write("broken.txt", "bad bytes");
    LogCapture log;
    LocalTextManager mgr;
    EXPECT_EQ(mgr.GetResource("textures\\none.txt", true), nullptr);
    // Only messages about this file are collected, so the comparison fixes their number and order:
    // first the root's failed open, then the manager's own message.
    std::vector<std::string> warnings;
    for (const std::string& m : log.Messages())
        if (m.find("none.txt") != std::string::npos) warnings.push_back(m);
    EXPECT_EQ(warnings, (std::vector<std::string>{"Vek::Root::OpenFile -> Could not open file textures\\none.txt in any "
                                                  "package",
                                                  "Resource <textures\\none.txt> not found..."}));
    EXPECT_EQ(mgr.FindObject("textures\\none.txt"), nullptr);

    // Here the file is found but Load fails, which gives a different message and, as with a
    // missing file, null and no entry.
    EXPECT_EQ(mgr.GetResource("broken.txt", true), nullptr);
    EXPECT_TRUE(log.Contains("Could not load resource <broken.txt>..."));
    EXPECT_EQ(mgr.GetResourceCount(), 0u);

    // The next request tries the file again.
    folder.Write("textures\\none.txt", "now here");
    // The RefPtr takes its own reference, so the request passes false; with true the count would
    // never get back to 0.
    RefPtr<TextResource> found(mgr.GetResource("textures\\none.txt", false));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->m_Text, "now here");
}

TEST(ResourceManagers, AdoptionFindingAndRemoval) {
    LogCapture log;
    LocalTextManager mgr;
    EXPECT_EQ(mgr.InsertObject(nullptr), VEK_GROUP_NONE);
    RefPtr<VekTest::Tracked> other(new VekTest::Tracked("a.txt"));
    // The object is refused for its class; its name is still free.
    EXPECT_EQ(mgr.InsertObject(other.Get()), VEK_GROUP_NONE);
    EXPECT_TRUE(log.Contains("Bad resource class (a.txt, Test_TextResourceManager)"));

    RefPtr<TextResource> first(new TextResource("a.txt"));
    RefPtr<TextResource> namesake(new TextResource("a.txt"));
    // The requested group 5 has no effect, because a manager keeps its resources in group 0.
    EXPECT_EQ(mgr.InsertObject(first.Get(), 5, 1), 0);
    EXPECT_EQ(mgr.InsertObject(namesake.Get()), VEK_GROUP_NONE);
    EXPECT_TRUE(log.Contains("Resource <a.txt> is already managed in Test_TextResourceManager"));
    // Removal compares the object and not just the name, and the result counts what was removed.
    EXPECT_EQ(mgr.RemoveObject(namesake.Get()), 0) << "a refused namesake does not take the entry";
    EXPECT_EQ(mgr.FindObject("a.txt"), first.Get());

    EXPECT_EQ(mgr.FindObject(""), nullptr);
    EXPECT_TRUE(log.Contains("Resources can only be found by name..."));

    // Removal takes the entry out at once. What happens to the object depends on its count: first
    // has 1 and lives on, while the unreferenced object below is deleted.
    EXPECT_EQ(mgr.RemoveObject(first.Get()), 1);
    EXPECT_EQ(first->GetParentCount(), 0);
    EXPECT_EQ(first->GetRefCount(), 1) << "a held resource is only taken out";

    int deaths = 0;
    struct Counted : TextResource {
        Counted(int* d) : TextResource("b.txt"), m_D(d) {}
        ~Counted() override { ++*m_D; }
        int* m_D;
    };
    // Nothing takes a reference to this object, so it lives only as long as it is managed.
    mgr.InsertObject(new Counted(&deaths));
    EXPECT_EQ(mgr.RemoveObject(mgr.FindObject("b.txt")), 1);
    EXPECT_EQ(deaths, 1) << "one without references is deleted";
}

TEST(ResourceManagers, ARenameReKeysTheResourceOrIsRefused) {
    LogCapture log;
    LocalTextManager mgr;
    RefPtr<TextResource> a(new TextResource("a.txt")), b(new TextResource("b.txt"));
    mgr.InsertObject(a.Get());
    mgr.InsertObject(b.Get());
    // Long enough that the name's text moves to new memory.
    const VekString renamed = "textures\\a resource renamed to a much longer name.txt";
    // Renaming a managed resource moves its entry to the new key, so the old name no longer finds
    // it.
    a->SetName(renamed);
    EXPECT_EQ(mgr.FindObject(renamed), a.Get());
    EXPECT_EQ(mgr.FindObject("a.txt"), nullptr);
    std::vector<Object*> all;
    mgr.EnumObjects(VEK_GROUP_DEFAULT, all);
    // The renamed resource was first as a.txt and is now second, since b sorts before t.
    EXPECT_EQ(all, (std::vector<Object*>{b.Get(), a.Get()})) << "ordered by the new name";

    // A refusal changes nothing: the resource keeps its name and its entry, and the other resource
    // keeps the contested key.
    b->SetName(renamed);
    EXPECT_EQ(b->GetName(), "b.txt") << "a managed name is refused";
    EXPECT_TRUE(log.Contains("Resource <b.txt> cannot be renamed to <" + renamed +
                             ">: the name is already managed in Test_TextResourceManager"));
    EXPECT_EQ(mgr.FindObject("b.txt"), b.Get());

    RefPtr<TextResource> unmanaged(new TextResource("free.txt"));
    unmanaged->SetName(renamed);
    EXPECT_EQ(unmanaged->GetName(), renamed) << "only the manager's own resources are checked";

    // Both can still be removed, which shows that the entry of each matches its present name.
    EXPECT_EQ(mgr.RemoveObject(a.Get()), 1);
    EXPECT_EQ(mgr.RemoveObject(b.Get()), 1);
    EXPECT_EQ(mgr.GetResourceCount(), 0u);
}

TEST(ResourceManagers, AResourceDeletedDirectlyLeavesTheMap) {
    LocalTextManager mgr;
    auto* res = new TextResource("direct.txt");
    mgr.InsertObject(res);
    // The reference is left in place on purpose: delete bypasses the last release, so the
    // destructor itself has to take the entry out of the manager.
    res->AddRef();
    delete res;
    EXPECT_EQ(mgr.GetResourceCount(), 0u);
    EXPECT_EQ(mgr.FindObject("direct.txt"), nullptr);
}

TEST(ResourceManagers, ReloadKeepsTheObject) {
    MountedFolder folder;
    folder.Write("r.txt", "one");
    LogCapture log;
    LocalTextManager mgr;
    RefPtr<TextResource> res(mgr.GetResource("r.txt", false));
    folder.Write("r.txt", "two");
    // Load runs again on the same object, so m_Loads goes from 1 to 2 and existing pointers stay
    // good.
    EXPECT_TRUE(mgr.ReloadResource(res.Get()));
    EXPECT_EQ(mgr.FindObject("r.txt"), res.Get());
    EXPECT_EQ(res->m_Text, "two");
    EXPECT_EQ(res->m_Loads, 2);

    // A reload can fail in two ways, with a file that does not load or one that is gone. Both
    // return false, and only the second message says that the file was not found.
    folder.Write("r.txt", "bad");
    EXPECT_FALSE(mgr.ReloadResource(res.Get()));
    EXPECT_TRUE(log.Contains("Reload resource failed for Test_TextResource r.txt"));
    std::filesystem::remove(folder.Dir().Path() / "r.txt");
    EXPECT_FALSE(mgr.ReloadResource(res.Get()));
    EXPECT_TRUE(log.Contains("Reload resource failed for Test_TextResource r.txt (file not found)"));
    EXPECT_FALSE(mgr.ReloadResource(nullptr));
}

TEST(ResourceManagers, NameIsReadOnlyAsAProperty) {
    RefPtr<TextResource> res(new TextResource("x.txt"));
    ValueProperty* name = Object::StaticGetClass()->FindValueProperty("Name");
    ASSERT_NE(name, nullptr);
    // Only the property route is closed: SetName still renames a resource, as the rename test
    // shows.
    EXPECT_TRUE(res->IsPropertyReadOnly(false, name));
    EXPECT_FALSE(res->IsPropertyReadOnly(false, Object::StaticGetClass()->FindValueProperty("Class name")));
}

// Resource classes and managers with ranks, for the shutdown order.
#define VEK_TEST_RESOURCE(Cls)                                                        \
    class Cls : public Resource {                                                     \
        VEK_DECLARE_CLASS(Cls)                                                        \
        explicit Cls(const VekString& name) : Resource(name) {}                       \
        bool Load(File*) override { return true; }                                    \
    };                                                                                \
    VEK_IMPLEMENT_CLASS(Cls, "Test_" #Cls, ClassSpec<Cls>().ByName().Stored().Base<Resource>())

// The macro puts Test_ before the class name, so this one registers as Test_Scripts, the name
// looked for in the shutdown log. Load accepts any file.
VEK_TEST_RESOURCE(Scripts)
VEK_TEST_RESOURCE(Tilesets)
VEK_TEST_RESOURCE(Hierarchies)
VEK_TEST_RESOURCE(Fonts)
VEK_TEST_RESOURCE(Textures)

template <class T, s32 Rank>
class RankedManager : public ResourceManager<T> {
public:
    // A higher rank is released earlier.
    s32 GetReleaseOrder() override { return Rank; }
};

TEST(ResourceManagers, ShutdownReleasesManagersByRank) {
    LogCapture log;
    auto* root = new Root;
    // The ranks go in as 1, 0, 100, 2, 3, neither rising nor falling, so neither the order of
    // insertion nor its reverse can pass for the expected 100, 3, 2, 1, 0.
    std::vector<ResourceManagerBase*> managers{new RankedManager<Fonts, 1>, new RankedManager<Textures, 0>,
                                               new RankedManager<Scripts, 100>, new RankedManager<Hierarchies, 2>,
                                               new RankedManager<Tilesets, 3>};
    for (ResourceManagerBase* m : managers) root->InsertObject(m, kRootResourceManagers, 1);
    root->Release();
    std::vector<std::string> order;
    // The prefix is 38 characters long, so substr leaves just the class name.
    for (const std::string& m : log.Messages())
        if (m.rfind("Releasing resource manager for class: ", 0) == 0) order.push_back(m.substr(38));
    EXPECT_EQ(order, (std::vector<std::string>{"Test_Scripts", "Test_Tilesets", "Test_Hierarchies", "Test_Fonts",
                                               "Test_Textures"}));
    // Releasing the root does not delete the managers, so the test does, while the root still
    // exists.
    for (ResourceManagerBase* m : managers) delete m;
    delete root;
}

TEST(ResourceManagers, ResourcesLeftAtShutdownStayWithTheirHolders) {
    MountedFolder folder;
    folder.Write("held.txt", "held");
    folder.Write("loose.txt", "loose");
    LogCapture log;
    auto* root = new Root;
    auto* mgr = new LocalTextManager;
    root->InsertObject(mgr, kRootResourceManagers, 1);
    RefPtr<TextResource> held(mgr->GetResource("held.txt", false));
    // With false and no RefPtr this resource has a count of 0, and it still exists because it is
    // managed.
    WeakPtr<TextResource> loose(mgr->GetResource("loose.txt", false));
    ASSERT_TRUE(loose.Get());

    root->Release();
    EXPECT_TRUE(log.Contains("Releasing resource manager for class: Test_TextResource"));
    // Only what something still holds is named; what nobody held just goes.
    EXPECT_TRUE(log.Contains(" - 1 resources still referenced: held.txt"));
    EXPECT_EQ(loose.Get(), nullptr) << "nobody held it";
    EXPECT_EQ(mgr->GetResourceCount(), 0u);
    // The tie is cut from the resource's side too, so it holds no pointer to the manager deleted
    // next.
    EXPECT_EQ(held->GetParentCount(), 0);
    // The manager goes at exit; the holder still uses its resource afterwards.
    delete mgr;
    EXPECT_EQ(held->m_Text, "held");
    // The last release comes after the manager's end and has no entry left to erase.
    held = nullptr;
    delete root;
}

TEST(ResourceManagers, ManagerDeletedAtExitLeavesTheRootAndTheHolders) {
    MountedFolder folder;
    folder.Write("kept.txt", "kept");
    folder.Write("loose.txt", "loose");
    auto* root = new Root;
    auto* mgr = new LocalTextManager;
    root->InsertObject(mgr, kRootResourceManagers, 1);
    RefPtr<TextResource> kept(mgr->GetResource("kept.txt", false));
    WeakPtr<TextResource> loose(mgr->GetResource("loose.txt", false));
    // Here the manager goes before the root is released. Its destructor has to leave the root's
    // group, let go of kept and delete loose; otherwise the root's release would reach a deleted
    // manager.
    delete mgr;
    EXPECT_EQ(root->m_ResourceManagers.Size(), 0u);
    EXPECT_EQ(kept->GetParentCount(), 0);
    EXPECT_EQ(loose.Get(), nullptr);
    root->Release();
    delete root;
    // kept outlives both the manager and the root, and its RefPtr deletes it at the end of the
    // test.
    EXPECT_EQ(kept->m_Text, "kept");
}

}  // namespace
