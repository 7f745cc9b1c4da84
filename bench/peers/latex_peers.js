// Times the browser engines on a corpus of LaTeX formulas (a JSON array):
// KaTeX renderToString with MathML output, Temml renderToString, MathJax's
// TeX input to serialized MathML, and MathJax's TeX input to SVG.  Each
// engine first converts the corpus for WARMUP milliseconds (so the JIT has
// compiled its hot paths), then the whole corpus ROUNDS times.  One line per
// engine: name, wall-clock nanoseconds per formula, process processor
// nanoseconds per formula (every thread of node: compiler and garbage
// collector included) and the number of formulas it refused.  The caller
// pins node to one core, as it pins our own side, so both figures compare
// like with like.
//   node latex_peers.js NODE_MODULES FILE ROUNDS [WARMUP_MS]
const fs = require('fs');
const [dir, file, roundsText, warmupText] = process.argv.slice(2);
const need = (name) => require(require.resolve(name, { paths: [dir] }));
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

try {
  const katex = need('katex');
  time('katex_mathml', (tex) => katex.renderToString(tex, { output: 'mathml', throwOnError: true, displayMode: true }));
} catch (e) { process.stdout.write('katex_mathml 0 0 -1\n'); }

try {
  const temml = need('temml');
  time('temml', (tex) => temml.renderToString(tex, { displayMode: true, throwOnError: true }));
} catch (e) { process.stdout.write('temml 0 0 -1\n'); }

try {
  const { mathjax } = need('mathjax-full/js/mathjax.js');
  const { TeX } = need('mathjax-full/js/input/tex.js');
  const { SVG } = need('mathjax-full/js/output/svg.js');
  const { liteAdaptor } = need('mathjax-full/js/adaptors/liteAdaptor.js');
  const { RegisterHTMLHandler } = need('mathjax-full/js/handlers/html.js');
  const { SerializedMmlVisitor } = need('mathjax-full/js/core/MmlTree/SerializedMmlVisitor.js');
  const { STATE } = need('mathjax-full/js/core/MathItem.js');
  need('mathjax-full/js/input/tex/base/BaseConfiguration.js');
  need('mathjax-full/js/input/tex/ams/AmsConfiguration.js');
  need('mathjax-full/js/input/tex/color/ColorConfiguration.js');
  const adaptor = liteAdaptor();
  RegisterHTMLHandler(adaptor);
  const packages = ['base', 'ams', 'color'];
  const mmlDoc = mathjax.document('', { InputJax: new TeX({ packages }) });
  const visitor = new SerializedMmlVisitor();
  const check = (doc, node) => {
    if (doc.inputJax && node && node.kind === 'math') {
      let error = false;
      node.walkTree((n) => { if (n.isKind && n.isKind('merror')) error = true; });
      if (error) throw new Error('merror');
    }
  };
  time('mathjax_mathml', (tex) => {
    const node = mmlDoc.convert(tex, { display: true, end: STATE.CONVERT });
    check(mmlDoc, node);
    return visitor.visitTree(node);
  });
  const svgDoc = mathjax.document('', { InputJax: new TeX({ packages }), OutputJax: new SVG({ fontCache: 'none' }) });
  time('mathjax_svg', (tex) => adaptor.outerHTML(svgDoc.convert(tex, { display: true })));
} catch (e) {
  process.stdout.write('mathjax_mathml 0 0 -1\nmathjax_svg 0 0 -1\n');
  process.stderr.write(String(e) + '\n');
}
