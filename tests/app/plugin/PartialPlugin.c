/* A plug-in that lacks its second entry point. */
int Plug_In_Initial(void) { return 1; }
