// 3D shape objects from script: refusals without a shape, the exchange of script and drawing axes, argument forms.
new qelSceneGraph(Scene);
new qelShape3D(Model) { scenegraph = Scene; size = "20 10"; };
echo("missing ", Model.setShape("nowhere/missing.dts"), " kept '", Model.shape, "'");
echo("no shape ", Model.playAnimation("run"), Model.setDetailLevel(0), Model.getDetailLevelCount(), " '", Model.getTextureFileList(), "'");
echo("still ", Model.getShapeRotation(), " / ", Model.getShapeAngularRotation());
Model.setShapeRotation("90 0 0");
Model.setShapeAngularVelocity(0, 0, 180);
Model.setShapeOffset("1 2 3");
Model.setShapeScale(0.5);
echo("rotation ", Model.getShapeRotation(), " angular ", Model.getShapeAngularVelocity());
echo("offset ", Model.getShapeOffset(), " scale ", Model.getShapeScale());
echo("fields ", Model.shapeRotation, " / ", Model.shapeOffset, " / ", Model.shapeScale);
echo("refused ", Model.setShapeScale("1 -1 1"), Model.setShapeOffset(1, 2), Model.setShapeRotation("1 2", 3, 4));
Model.setShapeScale();
echo("after ", Model.getShapeScale(), " / ", Model.getShapeOffset());
