// httpObject_script.cpp -- the script methods of HTTPObject: get and post.
#include "net/httpObject.h"

#include "console/consoleRegistration.h"

// Hands the script's arguments on to the object; they start at argv[2], and a query left out of
// get becomes null, so no '?' is added.
ConsoleMethod(HTTPObject, get, void, 4, 5, "(address, path, [query]) Fetches the resource; its body arrives through onLine.")
{
   object->get(argv[2], argv[3], argc > 4 ? argv[4] : nullptr);
}

ConsoleMethod(HTTPObject, post, void, 6, 6, "(address, path, query, data) Posts the data (form-encoded); the reply's body arrives through onLine.")
{
   object->post(argv[2], argv[3], argv[4], argv[5]);
}
