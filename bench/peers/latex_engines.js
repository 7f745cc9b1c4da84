// The browser engines the LaTeX races time, with the options both races
// use: KaTeX renderToString with MathML output, Temml renderToString,
// MathJax's TeX input to serialized MathML, and MathJax's TeX input to SVG.
// Every formula is a display formula; an engine that reports an error throws.
// Each entry makes its engine's conversion when first asked (a missing
// package throws then), so that a race loads an engine just before it
// times it.
//   const engines = require('./latex_engines.js')(NODE_MODULES);
//   const convert = engines.katex_mathml();   // convert(tex) -> text
module.exports = function latexEngines(dir) {
  const need = (name) => require(require.resolve(name, { paths: [dir] }));
  let mathjax = null;
  const mathjaxSetup = () => {
    if (mathjax) return mathjax;
    const { mathjax: core } = need('mathjax-full/js/mathjax.js');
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
    const mmlDoc = core.document('', { InputJax: new TeX({ packages }) });
    const visitor = new SerializedMmlVisitor();
    const check = (doc, node) => {
      if (doc.inputJax && node && node.kind === 'math') {
        let error = false;
        node.walkTree((n) => { if (n.isKind && n.isKind('merror')) error = true; });
        if (error) throw new Error('merror');
      }
    };
    const toMathML = (tex) => {
      const node = mmlDoc.convert(tex, { display: true, end: STATE.CONVERT });
      check(mmlDoc, node);
      return visitor.visitTree(node);
    };
    const svgDoc = core.document('', { InputJax: new TeX({ packages }), OutputJax: new SVG({ fontCache: 'none' }) });
    const toSvg = (tex) => adaptor.outerHTML(svgDoc.convert(tex, { display: true }));
    mathjax = { toMathML, toSvg };
    return mathjax;
  };
  return {
    katex_mathml: () => {
      const katex = need('katex');
      return (tex) => katex.renderToString(tex, { output: 'mathml', throwOnError: true, displayMode: true });
    },
    temml: () => {
      const temml = need('temml');
      return (tex) => temml.renderToString(tex, { displayMode: true, throwOnError: true });
    },
    mathjax_mathml: () => mathjaxSetup().toMathML,
    mathjax_svg: () => mathjaxSetup().toSvg,
  };
};
