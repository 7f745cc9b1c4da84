// MathML to LaTeX in node, for the MathML peer benchmark.
//   node mathml_peers.js corpus NODE_MODULES LATEX_FILE
//     prints, as a JSON array, the MathML that KaTeX writes for each LaTeX
//     formula of LATEX_FILE (a JSON array): the math element alone, without
//     its TeX annotation, so that no converter can take the LaTeX from it.
//   node mathml_peers.js time NODE_MODULES MATHML_FILE ROUNDS [WARMUP_MS]
//     times the converters on the MathML formulas of MATHML_FILE (a JSON
//     array): mathml-to-latex (MathMLToLaTeX.convert) and mathml2latex
//     (convert).  Each first converts the corpus for WARMUP milliseconds (so
//     that the JIT has compiled its hot paths), then the whole corpus ROUNDS
//     times.  One line per converter: name, wall-clock nanoseconds per
//     formula, process processor nanoseconds per formula (every thread of
//     node, compiler and garbage collector included) and the number of
//     formulas it refused.  The caller pins node to one core, as it pins our
//     own side.
const fs = require('fs');
const [mode, dir, file, roundsText, warmupText] = process.argv.slice(2);
const need = (name) => require(require.resolve(name, { paths: [dir] }));
const input = JSON.parse(fs.readFileSync(file, 'utf8'));

if (mode === 'corpus') {
  const katex = need('katex');
  const out = [];
  for (const tex of input) {
    let html;
    try {
      html = katex.renderToString(tex, { output: 'mathml', throwOnError: true, displayMode: true });
    } catch (e) {
      continue;
    }
    const start = html.indexOf('<math');
    const end = html.lastIndexOf('</math>');
    if (start < 0 || end < 0) continue;
    out.push(html.slice(start, end + 7).replace(/<annotation[^>]*>[\s\S]*?<\/annotation>/g, ''));
  }
  process.stdout.write(JSON.stringify(out));
  process.exit(0);
}

// mathml2latex reports unmatched brackets on the console at every call; the
// messages are dropped so that the figures time the conversion alone.
console.error = () => {};
console.warn = () => {};
console.log = () => {};

const rounds = Number(roundsText);
const warmupMs = Number(warmupText || 1000);

function time(name, convert) {
  let refused = 0;
  for (const mathml of input) {
    try {
      if (typeof convert(mathml) !== 'string') refused++;
    } catch (e) {
      refused++;
    }
  }
  const runOnce = () => {
    for (const mathml of input) {
      try { convert(mathml); } catch (e) { /* counted above */ }
    }
  };
  const warmEnd = process.hrtime.bigint() + BigInt(warmupMs) * 1000000n;
  while (process.hrtime.bigint() < warmEnd) runOnce();
  const cpuStart = process.cpuUsage();
  const wallStart = process.hrtime.bigint();
  for (let r = 0; r < rounds; r++) runOnce();
  const wall = Number(process.hrtime.bigint() - wallStart);
  const cpu = process.cpuUsage(cpuStart);
  const n = rounds * input.length;
  process.stdout.write(`${name} ${wall / n} ${((cpu.user + cpu.system) * 1000) / n} ${refused}\n`);
}

try {
  const { MathMLToLaTeX } = need('mathml-to-latex');
  time('mathml_to_latex', (mathml) => MathMLToLaTeX.convert(mathml));
} catch (e) { process.stdout.write('mathml_to_latex 0 0 -1\n'); }

try {
  const mathml2latex = need('mathml2latex');
  time('mathml2latex', (mathml) => mathml2latex.convert(mathml));
} catch (e) { process.stdout.write('mathml2latex 0 0 -1\n'); }
