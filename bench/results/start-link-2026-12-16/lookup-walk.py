# The loader's walk of one start: for each symbol lookup (LD_DEBUG=bindings of a start, the file
# named first), how many objects of the global scope (LD_DEBUG=scopes, the file named second, one
# path a line, the executable first) are looked in before the one that defines the symbol; then
# the same for the scope with the most looked-up objects named first.
#   python3 lookup-walk.py bindings.<pid> scope.txt
import sys, re, collections
scope = [l.strip() for l in open(sys.argv[2]) if l.strip()]
pos = {s: i for i, s in enumerate(scope)}
count = collections.Counter()
for line in open(sys.argv[1]):
    m = re.search(r'binding file (\S+) \[\d+\] to (\S+) \[\d+\]', line)
    if m and m.group(2) in pos:
        count[m.group(2)] += 1
def walk(order):
    p = {s: i for i, s in enumerate(order)}
    return sum((p[t] + 1) * c for t, c in count.items())
print('lookups', sum(count.values()), 'objects walked', walk(scope))
head, rest = scope[:8], scope[8:]  # the executable, Qt's three libraries and the runtimes stay first
by_count = sorted(rest, key=lambda s: (-count[s], rest.index(s)))
for n in (4, 8, 10, len(rest)):
    order = head + by_count[:n] + [s for s in rest if s not in by_count[:n]]
    print('the %d most looked-up named after the runtimes: %d walked' % (n, walk(order)))
for s in by_count[:12]:
    print(count[s], 'lookups, was at', pos[s], s.split('/')[-1])
