/* Stands in for a client library older than Firebird 3: a fbclient.dll with the old entry points
   only, without fb_get_master_interface. */
__declspec(dllexport) long isc_attach_database(void) {
    return 0;
}
