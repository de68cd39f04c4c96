// componentsTest.cpp -- component trees and interface caches, and behaviors written as script text and read back.
#include "components/behaviorComponent.h"
#include "components/behaviorTemplate.h"
#include "components/simComponent.h"
#include "console/simTestFixture.h"
#include "core/stream.h"

namespace
{
   /// A growable in-memory stream for the text writers.
   class TextStream : public Stream
   {
   public:
      // There is no open step, so the status is set to Ok here and the stream can be written to at
      // once.
      TextStream() { setStatus(Ok); }
      bool read(U32, void*) override { return false; }
      // Appends exactly size bytes: the buffer needs no terminator, and zero bytes inside it are
      // kept.
      bool write(U32 size, const void* buffer) override
      {
         text.append(static_cast<const char*>(buffer), size);
         return true;
      }
      bool supports(U32 capability) const override { return capability == StreamWrite; }
      // Writes only append and setPosition refuses, so the position is the same as the length of
      // the text.
      U32 getPosition() const override { return U32(text.size()); }
      bool setPosition(U32) override { return false; }
      U32 getStreamSize() const override { return U32(text.size()); }
      std::string text;
   };

   /// Publishes one interface under a type and a name.
   class PublishingComponent : public SimComponent
   {
   public:
      // Keeps the two pointers, not copies of the texts, so they must outlive the component; the
      // test passes literals.
      PublishingComponent(const char* type, const char* name) : mType(type), mName(name) {}
      // The owner is the component whose cache receives the entry, while this component is named
      // as the publisher. With a tree of several levels the two differ.
      void registerInterfaces(SimComponent* owner) override
      {
         owner->registerCachedInterface(mType, mName, this, &mInterface);
      }
      // Part of the component, so it dies with it and the caches must drop its address at that
      // moment. Public because the test compares that address with what a search finds.
      ComponentInterface mInterface;

   private:
      const char* mType;
      const char* mName;
   };
}

class ComponentTest : public SimTest
{
};

// The tree is joined from the bottom up while nothing is registered yet. Registering top alone
// must then carry the leaf's interface up two levels.
TEST_F(ComponentTest, InterfacesReachEveryCacheAboveTheirPublisherAndLeaveWithIt)
{
   SimComponent* top = new SimComponent;
   SimComponent* middle = new SimComponent;
   PublishingComponent* leaf = new PublishingComponent("example", "answer");
   ASSERT_TRUE(middle->addComponent(leaf));
   ASSERT_TRUE(top->addComponent(middle));
   ASSERT_TRUE(top->registerObject());

   SimComponent::InterfaceList found;
   // Type and name are matched as patterns without regard to case: "ex*" fits "example" and
   // "ANSWER" fits "answer".
   EXPECT_TRUE(top->findInterfaces(&found, "ex*", "ANSWER"));
   ASSERT_EQ(found.size(), 1u);
   EXPECT_EQ(found[0], &leaf->mInterface);
   EXPECT_TRUE(found[0]->isValid());
   EXPECT_EQ(found[0]->getOwner(), leaf);
   // With a null list the search only tells whether something matches. Here the last two arguments
   // leave out what leaf published, and the one fitting entry is leaf's own, so nothing is found.
   EXPECT_FALSE(top->findInterfaces(nullptr, "example", "answer", leaf, true));
   EXPECT_FALSE(top->findInterfaces(nullptr, nullptr, "other"));
   // An entry with a type matches only searches that ask for one it fits.
   EXPECT_TRUE(top->findInterfaces(nullptr, nullptr, "answer"));
   // The same interface again is refused.
   EXPECT_FALSE(top->registerCachedInterface("example", "answer", leaf, &leaf->mInterface));
   // Every descendant was registered against the top component.
   EXPECT_EQ(leaf->getOwner(), top);

   // A component that leaves its tree and is destroyed takes its interfaces
   // out of every cache.
   ASSERT_TRUE(middle->removeComponent(leaf));
   // Once removed, leaf is no longer deleted by a parent, so the test has to do it. The search
   // that follows must not reach the freed interface.
   delete leaf;
   EXPECT_FALSE(top->findInterfaces(nullptr, "example", "answer"));
   // Takes middle along, which is still a child of top.
   top->deleteObject();
}

TEST_F(ComponentTest, AComponentDeletesItsChildrenRegisteredOrNot)
{
   SimComponent* top = new SimComponent;
   SimComponent* registeredChild = new SimComponent;
   ASSERT_TRUE(registeredChild->registerObject());
   // The id is taken while the child is alive. After top is deleted the pointer dangles, and only
   // a lookup by id can tell that the object is gone.
   SimObjectId childId = registeredChild->getId();
   SimComponent* plainChild = new SimComponent;
   SimComponent* grandChild = new SimComponent;
   plainChild->addComponent(grandChild);
   top->addComponent(registeredChild);
   top->addComponent(plainChild);
   ASSERT_TRUE(top->registerObject());
   // The owner is the top of the tree, not the direct parent plainChild.
   EXPECT_EQ(grandChild->getOwner(), top);
   top->deleteObject();
   EXPECT_EQ(Sim::findObjectById(childId), nullptr);

   // Never registered: the destructor deletes the children.
   SimComponent* loose = new SimComponent;
   loose->addComponent(new SimComponent);
   // Plain delete rather than deleteObject, because loose was never registered. Its child is
   // reachable through loose alone.
   delete loose;
}

TEST_F(ComponentTest, BehaviorsAreWrittenAsFieldsAndReadBack)
{
   // Three instances cover the cases of the writer: a Mover with both fields changed and quotes
   // inside a text, a Spinner without fields, and a Mover left at its defaults. girth is declared
   // by no class or template here, so it is a dynamic field of Body.
   eval("new BehaviorTemplate(Mover);"
        "Mover.addBehaviorField(\"speed\", \"how fast\", \"float\", \"1\");"
        "Mover.addBehaviorField(\"label\", \"a text\", \"string\", \"\");"
        "new BehaviorTemplate(Spinner);"
        "new BehaviorComponent(Body) { girth = 3; };"
        "%m = Mover.createInstance(); %m.speed = 5; %m.label = \"say \\\"hi\\\"\";"
        "Body.addBehavior(%m); Body.addBehavior(Spinner.createInstance()); Body.addBehavior(Mover.createInstance());");
   // The cast gives null both for a missing object and for one of another class, so a single check
   // covers both.
   BehaviorComponent* body = dynamic_cast<BehaviorComponent*>(Sim::findObject("Body"));
   ASSERT_NE(body, nullptr);
   TextStream out;
   body->write(out, 0);
   // Each behavior becomes one numbered line in list order: the template name, then name and value
   // pairs separated by tabs. Only values that differ from the template's default are written, so
   // the third line is just "Mover" although its speed is 1. Quotes are escaped so that the text
   // can be run as script again.
   EXPECT_EQ(out.text, "new BehaviorComponent(Body) {\r\n"
                       "   Enabled = \"1\";\r\n"
                       "   canSaveDynamicFields = \"1\";\r\n"
                       "      girth = \"3\";\r\n"
                       "   _behavior0 = \"Mover\tspeed\t5\tlabel\tsay \\\"hi\\\"\";\r\n"
                       "   _behavior1 = \"Spinner\";\r\n"
                       "   _behavior2 = \"Mover\";\r\n"
                       "};\r\n");

   // The first Body must be gone before the text is run: otherwise the lookup by name could find
   // the old object and the checks would prove nothing about reading.
   body->deleteObject();
   EXPECT_EQ(Sim::findObject("Body"), nullptr);
   eval(out.text.c_str());
   body = dynamic_cast<BehaviorComponent*>(Sim::findObject("Body"));
   ASSERT_NE(body, nullptr);
   ASSERT_EQ(body->getBehaviorCount(), 3u);
   BehaviorInstance* mover = body->getBehaviorByIndex(0);
   EXPECT_EQ(mover->getTemplateName(), st("Mover"));
   EXPECT_STREQ(mover->getDataField(st("speed"), nullptr), "5");
   EXPECT_STREQ(mover->getDataField(st("label"), nullptr), "say \"hi\"");
   EXPECT_EQ(body->getBehaviorByIndex(1)->getTemplateName(), st("Spinner"));
   // No speed was written for this instance, so the 1 comes from the template's default.
   EXPECT_STREQ(body->getBehaviorByIndex(2)->getDataField(st("speed"), nullptr), "1");
   // Reading turns the _behavior0 field into an instance and clears it, while girth, which means
   // nothing to the behaviors, stays as it was.
   EXPECT_STREQ(body->getDataField(st("_behavior0"), nullptr), "");
   EXPECT_STREQ(body->getDataField(st("girth"), nullptr), "3");
}

TEST_F(ComponentTest, ObjectsDeletedUnderABehaviorCallEndAfterIt)
{
   // A behavior that deletes itself, the next behavior and its owner in
   // one call: nothing deleted is called, everything ends.
   eval("new BehaviorTemplate(Killer); new BehaviorTemplate(Victim);"
        "function Killer::hit(%this) { echo(\"hit\"); %this.Owner.getBehaviorByIndex(1).delete(); %this.Owner.delete(); %this.delete(); }"
        "function Victim::hit(%this) { echo(\"victim must not run\"); }"
        "%b = new BehaviorComponent(Host);"
        "%b.addBehavior(Killer.createInstance()); %b.addBehavior(Victim.createInstance());"
        "Host.hit();"
        "echo(\"host \", isObject(Host), \" behaviors \", BehaviorSet.getCount());");
   EXPECT_TRUE(capture.saw("hit"));
   // Victim comes after Killer in the list, so its turn would have come once Killer::hit returned.
   EXPECT_FALSE(capture.saw("victim must not run"));
   // Printed by the same script right after Host.hit() returns, so the deletions must be complete
   // by then. The 2 are the templates Killer and Victim; both instances were deleted.
   EXPECT_TRUE(capture.saw("host 0 behaviors 2"));
}

TEST_F(ComponentTest, AComponentWithoutBehaviorsAnswersAsAnEmptyList)
{
   // The behavior list is made on first need: before that every
   // question gets the answer of an empty list, and the object writes no lines.
   eval("new BehaviorTemplate(Mover); new BehaviorComponent(Bare);");
   BehaviorComponent* bare = dynamic_cast<BehaviorComponent*>(Sim::findObject("Bare"));
   ASSERT_NE(bare, nullptr);
   // An instance that belongs to no component yet. createInstance returns the object as text,
   // which findObject turns back into a pointer.
   BehaviorInstance* stranger =
      dynamic_cast<BehaviorInstance*>(Sim::findObject(Con::evaluate("return Mover.createInstance();", false, "test.cs")));
   ASSERT_NE(stranger, nullptr);
   EXPECT_EQ(bare->getBehaviorCount(), 0u);
   EXPECT_EQ(bare->getBehaviorByIndex(0), nullptr);
   EXPECT_EQ(bare->getBehavior(st("Mover")), nullptr);
   // Moving or removing an instance that is not in the list must fail, also while there is no list
   // at all.
   EXPECT_FALSE(bare->reOrder(stranger, 0));
   EXPECT_FALSE(bare->removeBehavior(stranger, false));
   bare->clearBehaviors();
   // Asked from script, the count must be the text "0" and not an empty string.
   EXPECT_STREQ(Con::evaluate("return Bare.getBehaviorCount();", false, "test.cs"), "0");
   TextStream out;
   bare->write(out, 0);
   EXPECT_EQ(out.text, "new BehaviorComponent(Bare) {\r\n"
                       "   Enabled = \"1\";\r\n"
                       "   canSaveDynamicFields = \"1\";\r\n"
                       "};\r\n");

   // Asking for the set is a first need: it makes the list, still empty. The second call must
   // return the same set, and an instance added later must show up in the pointer fetched here.
   SimSet* set = bare->getBehaviorSet();
   ASSERT_NE(set, nullptr);
   EXPECT_EQ(set->size(), 0u);
   EXPECT_EQ(bare->getBehaviorSet(), set);
   EXPECT_TRUE(bare->addBehavior(stranger));
   EXPECT_EQ(set->size(), 1u);
   EXPECT_EQ(bare->getBehaviorByIndex(0), stranger);
}

TEST_F(ComponentTest, TheBehaviorInterfaceNamesItsOwnerAndFollowsAnotherOne)
{
   // Its own component holds the interface, so it names that component for
   // the component's whole life; given another owner, it forgets that one
   // when it is deleted.
   BehaviorComponent* holder = new BehaviorComponent;
   // Registration puts the component's own "behaviors" interface into its own cache, where the
   // search below finds it.
   ASSERT_TRUE(holder->registerObject());
   SimComponent::InterfaceList found;
   ASSERT_TRUE(holder->findInterfaces(&found, nullptr, "behaviors"));
   // Points into holder, so it may be used only until holder is deleted; that is why holder goes
   // last.
   ComponentInterface* list = found[0];
   EXPECT_EQ(list->getOwner(), holder);
   EXPECT_TRUE(list->isValid());

   SimComponent* other = new SimComponent;
   ASSERT_TRUE(other->registerObject());
   // Changes only whom the interface names. The object itself stays a part of holder.
   list->setOwner(other);
   EXPECT_EQ(list->getOwner(), other);
   // The interface must notice this deletion by itself. With no owner left it also stops being
   // valid.
   other->deleteObject();
   EXPECT_EQ(list->getOwner(), nullptr);
   EXPECT_FALSE(list->isValid());
   holder->deleteObject();
}
