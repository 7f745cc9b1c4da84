// Times the browser engines on a corpus of LaTeX formulas (a JSON array):
// KaTeX renderToString with MathML output, Temml renderToString, MathJax's
// TeX input to serialized MathML, and MathJax's TeX input to SVG.  Each
// engine converts the whole corpus ROUNDS times after a warm-up round; one
// line per engine: name, processor nanoseconds per formula, and the number
// of formulas it refused.
//   node latex_peers.js NODE_MODULES FILE ROUNDS
const fs = require('fs');
const [dir, file, roundsText] = process.argv.slice(2);
const need = (name) => require(require.resolve(name, { paths: [dir] }));
const formulas = JSON.parse(fs.readFileSync(file, 'utf8'));
const rounds = Number(roundsText);

function time(name, convert) {
  let refused = 0;
  for (const tex of formulas) {
    try { convert(tex); } catch (e) { refused++; }
  }
  const start = process.cpuUsage();
  for (let r = 0; r < rounds; r++) {
    for (const tex of formulas) {
      try { convert(tex); } catch (e) { /* counted in the warm-up */ }
    }
  }
  const used = process.cpuUsage(start);
  const ns = ((used.user + used.system) * 1000) / (rounds * formulas.length);
  process.stdout.write(`${name} ${ns} ${refused}\n`);
}

try {
  const katex = need('katex');
  time('katex_mathml', (tex) => katex.renderToString(tex, { output: 'mathml', throwOnError: true, displayMode: true }));
} catch (e) { process.stdout.write('katex_mathml 0 -1\n'); }

try {
  const temml = need('temml');
  time('temml', (tex) => temml.renderToString(tex, { displayMode: true, throwOnError: true }));
} catch (e) { process.stdout.write('temml 0 -1\n'); }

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
  process.stdout.write('mathjax_mathml 0 -1\nmathjax_svg 0 -1\n');
  process.stderr.write(String(e) + '\n');
}
