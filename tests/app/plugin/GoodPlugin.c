/* A plug-in with both entry points and a release-build information record. */
unsigned char Plug_In_Info[32] = {0};
int Plug_In_Initial(void) { return 1; }
int Plug_In_Get_Param_Type(void) { return 2; }
