#include <time.h>
/* A fixed wall clock for profiling: every text dated alike. */
time_t time(time_t* t) { time_t v = 1797379200; if (t) *t = v; return v; }
