/*
 * Measures the processor time of the first write to each 4096-byte step of 28 MB of fresh memory,
 * asking for huge pages first when an argument is given.
 */
#include <stdio.h>
#include <sys/mman.h>
#include <time.h>
#include <stdint.h>
static double cpu(void){struct timespec t;clock_gettime(CLOCK_PROCESS_CPUTIME_ID,&t);return t.tv_sec+t.tv_nsec/1e9;}
int main(int argc,char**argv){
  size_t n=28u<<20; int huge=argc>1;
  char*m=mmap(0,n+(2u<<20),PROT_READ|PROT_WRITE,MAP_PRIVATE|MAP_ANONYMOUS|MAP_NORESERVE,-1,0);
  /* Rounds up to a 2 MB boundary; the extra 2 MB mapped leaves room for that. */
  char*s=(char*)(((uintptr_t)m+(2u<<20)-1)&~(uintptr_t)((2u<<20)-1));
  if(huge) madvise(s,n,MADV_HUGEPAGE);
  double t=cpu(); for(size_t i=0;i<n;i+=4096) s[i]=1; t=cpu()-t;
  printf("%s %.1f ms\n", huge?"huge":"4k", t*1000); return 0;}
