// sceneObjectBinsTest.cpp -- a scene object's layer, group and state changes reach its scene's container.
#include "containerTestSupport.h"

#include "console/simTestFixture.h"
#include "scene2d/qelSceneGraph.h"
#include "scene2d/qelSceneObject.h"

#include <vector>

TEST_F(SimTest, SceneObjectStateChangesReachTheContainer)
{
   eval("new qelSceneGraph(Scene);");
   qelSceneGraph* scene = dynamic_cast<qelSceneGraph*>(Sim::findObject("Scene"));
   ASSERT_NE(scene, nullptr);
   // Each change hides the box from a query that asks for layer 0, group 0
   // and visible objects: through a method, a field or the safe deletion queue.
   const char* changes[] = { "Box.setVisible(0);", "Box.Visible = 0;",  "Box.setLayer(3);",
                             "Box.setGraphGroup(2);", "Box.setEnabled(0);", "Box.safeDelete();" };
   for (const char* change : changes)
   {
      eval("new qelSceneObject(Box) { scenegraph = Scene; Position = \"100 100\"; Size = \"30 30\"; };");
      qelSceneObject* box = dynamic_cast<qelSceneObject*>(Sim::findObject("Box"));
      ASSERT_NE(box, nullptr);
      auto found = [&] {
         std::vector<qelContainerObject*> hits;
         scene->getContainer().findObjectsInArea(RectF(90, 90, 20, 20), 1, 1, false, false, collect, &hits, nullptr,
                                                 false);
         return hits.size() == 1 && hits[0] == box;
      };
      EXPECT_TRUE(found()) << change;
      eval(change);
      EXPECT_FALSE(found()) << change;
      box->deleteObject();
   }
}
