// emptyMain.cpp -- a program that does nothing, for targets that check how libraries link.
int main()
{
   return 0;
}
