new ScriptObject(C);
$r = C.f();
