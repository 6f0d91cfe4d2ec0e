/* Stands in for a client library of Firebird 3 or later: a fbclient.dll with the entry point the
   program looks for. Built for the program's bitness and for the other one; the tests never call it. */
__declspec(dllexport) void* fb_get_master_interface(void) {
    return 0;
}
