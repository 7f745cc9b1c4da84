/* 28 MB of fresh memory written a line at a time, processor time: small pages touched (4k), MADV_NOHUGEPAGE (nohuge),
   the whole range populated first (pop4k), populated in steps of argv[2] KB just ahead of the writes (popstep),
   large pages (huge), large pages populated first (pophuge).  gcc -O2 pages.c -o pages */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <stdint.h>
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif
static double cpu(void){struct timespec t;clock_gettime(CLOCK_PROCESS_CPUTIME_ID,&t);return t.tv_sec+t.tv_nsec/1e9;}
/* modes: 4k, huge, pop4k (populate whole), pophuge, pop4k-step (populate 256 KB at a time ahead), nohuge */
int main(int argc,char**argv){
  size_t n=28u<<20; const char*mode=argc>1?argv[1]:"4k";
  char*m=mmap(0,n+(2u<<20),PROT_READ|PROT_WRITE,MAP_PRIVATE|MAP_ANONYMOUS|MAP_NORESERVE,-1,0);
  char*s=(char*)(((uintptr_t)m+(2u<<20)-1)&~(uintptr_t)((2u<<20)-1));
  double t=cpu();
  if(!strcmp(mode,"huge")||!strcmp(mode,"pophuge")) madvise(s,n,MADV_HUGEPAGE);
  if(!strcmp(mode,"nohuge")) madvise(s,n,MADV_NOHUGEPAGE);
  if(!strcmp(mode,"pop4k")||!strcmp(mode,"pophuge")) { if(madvise(s,n,MADV_POPULATE_WRITE)) perror("pop"); }
  size_t st=argc>2?strtoul(argv[2],0,10)<<10:256u<<10; if(!strcmp(mode,"popstep")) { for(size_t o=0;o<n;o+=st) { madvise(s+o,st,MADV_POPULATE_WRITE); for(size_t i=o;i<o+st;i+=64) s[i]=1; } }
  else for(size_t i=0;i<n;i+=64) s[i]=1;
  t=cpu()-t;
  printf("%s %.2f ms\n", mode, t*1000); return 0;}
