// main.cpp -- the process entry of the ombrastel executable.
#include <clocale>

int main(int argc, char** argv)
{
   std::setlocale(LC_ALL, "C");
   (void)argc;
   (void)argv;
   return 0;
}
