// Times the browser engines on a corpus of LaTeX formulas (a JSON array):
// KaTeX renderToString with MathML output, Temml renderToString, MathJax's
// TeX input to serialized MathML, and MathJax's TeX input to SVG (options in
// latex_engines.js).  Each engine first converts the corpus for WARMUP
// milliseconds (so the JIT has compiled its hot paths), then the whole
// corpus ROUNDS times.  One line per engine: name, wall-clock nanoseconds
// per formula, process processor nanoseconds per formula (every thread of
// node: compiler and garbage collector included) and the number of formulas
// it refused.  The caller pins node to one core, as it pins our own side, so
// both figures compare like with like.
//   node latex_peers.js NODE_MODULES FILE ROUNDS [WARMUP_MS]
const fs = require('fs');
const [dir, file, roundsText, warmupText] = process.argv.slice(2);
const engines = require('./latex_engines.js')(dir);
const formulas = JSON.parse(fs.readFileSync(file, 'utf8'));
const rounds = Number(roundsText);
const warmupMs = Number(warmupText || 1000);

function time(name, convert) {
  let refused = 0;
  for (const tex of formulas) {
    try { convert(tex); } catch (e) { refused++; }
  }
  const runOnce = () => {
    for (const tex of formulas) {
      try { convert(tex); } catch (e) { /* counted above */ }
    }
  };
  const warmEnd = process.hrtime.bigint() + BigInt(warmupMs) * 1000000n;
  while (process.hrtime.bigint() < warmEnd) runOnce();
  const cpuStart = process.cpuUsage();
  const wallStart = process.hrtime.bigint();
  for (let r = 0; r < rounds; r++) runOnce();
  const wall = Number(process.hrtime.bigint() - wallStart);
  const cpu = process.cpuUsage(cpuStart);
  const n = rounds * formulas.length;
  process.stdout.write(`${name} ${wall / n} ${((cpu.user + cpu.system) * 1000) / n} ${refused}\n`);
}

for (const name of ['katex_mathml', 'temml', 'mathjax_mathml', 'mathjax_svg']) {
  let convert = null;
  try {
    convert = engines[name]();
  } catch (e) {
    process.stdout.write(`${name} 0 0 -1\n`);
    if (name.startsWith('mathjax')) process.stderr.write(String(e) + '\n');
    continue;
  }
  time(name, convert);
}
