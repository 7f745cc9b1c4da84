// Reads a JSON array of [our MathML, their formula, kind] triples, kind
// "latex" (their formula is LaTeX, read by KaTeX into MathML) or "mathml"
// (their formula is MathML as another program wrote it); prints
// "index<TAB>ours<TAB>theirs", both trees in one normal form of meaning, or
// "index<TAB>!<TAB>message" when KaTeX refuses the LaTeX.
//
// The normal form keeps the characters of a formula and how they nest, and
// drops how it is dressed: no attributes; math, semantics, mstyle, mrow,
// mpadded give way to their children; mspace, annotations, blanks and the
// invisible operators (function application, times, separator, plus) go; a
// token is its characters, one "c:x" each, whatever its element (a function
// name read as <mi>sin</mi> or three letters is the same name); mfenced is
// its opening, its children with their separators, its closing; the limits
// of a large operator or "lim" (munder/mover/munderover) are its scripts.
// Usage: node corpus_meaning.js <node_modules folder> <triples.json>
'use strict';
const fs = require('fs');
const path = require('path');
const katex = require(path.join(process.argv[2], 'katex'));
const { DOMParser } = require(path.join(process.argv[2], '@xmldom', 'xmldom'));
const triples = JSON.parse(fs.readFileSync(process.argv[3], 'utf8'));

const kUnwrapped = new Set(['math', 'semantics', 'mstyle', 'mrow', 'mpadded']);
const kDropped = new Set(['annotation', 'annotation-xml', 'mspace', 'none', 'mprescripts']);
const kTokens = new Set(['mi', 'mo', 'mn', 'mtext', 'ms']);
const kInvisible = /[\u2061-\u2064\u200b\s\u00a0]/g;
// Named references other writers use, as characters (xmldom knows only XML's five).
const kNamed = {
  InvisibleTimes: '\u2062', ApplyFunction: '\u2061', af: '\u2061', it: '\u2062', InvisibleComma: '\u2063',
  ic: '\u2063', PlusMinus: '\u00b1', pm: '\u00b1', infin: '\u221e', ExponentialE: '\u2147',
  ImaginaryI: '\u2148', DifferentialD: '\u2146', dd: '\u2146', ee: '\u2147', ii: '\u2148', hbar: '\u210f',
  nbsp: '\u00a0', times: '\u00d7', minus: '\u2212', int: '\u222b', sum: '\u2211', prod: '\u220f',
  rightarrow: '\u2192', RightArrow: '\u2192', infty: '\u221e', pi: '\u03c0', le: '\u2264', ge: '\u2265',
  ne: '\u2260', cdot: '\u22c5', dot: '\u02d9', Hat: '^', ThinSpace: '\u2009', hat: '^',
};
const kBigOperators = new Set(['\u2211', '\u220f', '\u2210', '\u222b', '\u222c', '\u222d', '\u222e', '\u22c3',
  '\u22c2', '\u2a01', '\u2a02', '\u2a00', '\u22c1', '\u22c0', 'lim', 'max', 'min', 'sup', 'inf', 'limsup', 'liminf']);
const kLimitNames = { munder: 'msub', mover: 'msup', munderover: 'msubsup' };

function localName(node) {
  return (node.localName || node.nodeName).replace(/^.*:/, '');
}

function tokenText(node) {
  return (node.textContent || '').replace(kInvisible, '');
}

// Characters that writers use for one another: after compatibility
// decomposition (a bold or double-struck letter, the differential d, a
// letterlike R are their letters; the spacing accents their combining
// marks), the keyboard forms of the minus, the asterisk operator, the
// divides bar, the prime and the accents read as the signs TeX sets.
const kSame = {
  '-': '\u2212', '*': '\u2217', '|': '\u2223', "'": '\u2032', '^': '\u0302', '~': '\u0303', '\u02c6': '\u0302',
  '\u02dc': '\u0303', '\u0305': '\u0304', '\u203e': '\u0304', '\u00af': '\u0304', '\u02c9': '\u0304',
  '\u20d7': '\u2192', '\u02d9': '\u0307', '\u00a8': '\u0308', '\u02c7': '\u030c', '\u02d8': '\u0306',
  '\u2032': '\u2032', '\u2329': '\u27e8', '\u232a': '\u27e9', '\u22c5': '\u00b7', '\u02ca': '\u0301',
  '\u02cb': '\u0300',
};
function canon(c) {
  if (c in kSame) return kSame[c];
  const d = c.normalize('NFKD').replace(/\s/g, '');
  if (d.length === 0) return c;
  return Array.from(d).map((x) => (x in kSame ? kSame[x] : x)).join('');
}

function chars(text) {
  return Array.from(Array.from(text).map(canon).join('')).map((c) => 'c:' + c);
}

// A superscript of primes only is primes after the base, as a prime written
// on the line: "msup(x, ′)" and "x ′" are one thing.
function primesOnly(part) {
  return part.length > 0 && part.every((t) => t === 'c:\u2032');
}

function isBigOperator(node) {
  while (node && node.nodeType === 1 && kUnwrapped.has(localName(node))) {
    let only = null;
    for (let c = node.firstChild; c; c = c.nextSibling) {
      if (c.nodeType !== 1 || (kTokens.has(localName(c)) && tokenText(c) === '')) continue;
      if (only) return false;
      only = c;
    }
    node = only;
  }
  return !!node && node.nodeType === 1 && kTokens.has(localName(node)) && kBigOperators.has(tokenText(node));
}

function elementChildren(node) {
  const out = [];
  for (let c = node.firstChild; c; c = c.nextSibling) if (c.nodeType === 1) out.push(c);
  return out;
}

// The normal form of a list of sibling elements.
function normalList(nodes) {
  const out = [];
  for (const child of nodes) {
    const name = localName(child);
    if (kDropped.has(name)) continue;
    if (kUnwrapped.has(name)) {
      out.push(...normalList(elementChildren(child)));
    } else if (name === 'mfenced') {
      const open = child.hasAttribute('open') ? child.getAttribute('open') : '(';
      const close = child.hasAttribute('close') ? child.getAttribute('close') : ')';
      const separators = (child.hasAttribute('separators') ? child.getAttribute('separators') : ',').replace(/\s/g, '');
      out.push(...chars(open.replace(kInvisible, '')));
      elementChildren(child).forEach((c, i) => {
        if (i > 0 && separators) out.push(...chars(separators[Math.min(i - 1, separators.length - 1)]));
        out.push(...normalList([c]));
      });
      out.push(...chars(close.replace(kInvisible, '')));
    } else if (kTokens.has(name)) {
      out.push(...chars(tokenText(child)));
    } else {
      const children = elementChildren(child);
      const limits = kLimitNames[name] && children.length && isBigOperator(children[0]);
      let shown = limits ? kLimitNames[name] : name;
      let parts = children.map((c) => normalList([c]));
      if (shown === 'menclose') parts = parts.filter((p) => p.length > 0);
      const notation = shown === 'menclose' ? child.getAttribute('notation') : '';
      if (notation === 'top' || notation === 'bottom') {
        shown = notation === 'top' ? 'mover' : 'munder';
        parts = [[].concat(...parts), ['c:\u0304']];
      }
      // A number is one base: "90^\\circ" raises 90, as writers that keep
      // a number whole write it, although TeX raises the last digit.
      if (/^m(sub|sup|subsup)$/.test(shown) && parts.length && parts[0].length === 1 && /^c:[0-9]$/.test(parts[0][0])) {
        while (out.length && /^c:[0-9.]$/.test(out[out.length - 1])) parts[0].unshift(out.pop());
      }
      // Primes in a superscript stand after the base and its subscript.
      let primes = [];
      if (shown === 'msup' && parts.length === 2 && primesOnly(parts[1])) {
        out.push(...parts[0], ...parts[1]);
        continue;
      }
      if (shown === 'msubsup' && parts.length === 3 && primesOnly(parts[2])) {
        primes = parts[2];
        shown = 'msub';
        parts = parts.slice(0, 2);
      }
      out.push(shown + '(' + parts.map((p) => '[' + p.join(' ') + ']').join('') + ')', ...primes);
    }
  }
  return out;
}

function withReferences(text) {
  return text.replace(/&([A-Za-z]+);/g, (m, name) => (name in kNamed ? kNamed[name] : ['amp', 'lt', 'gt', 'quot', 'apos'].includes(name) ? m : '?' + name));
}

function normalForm(mathml) {
  let text = withReferences(mathml);
  if (!/<([a-z]+:)?math[\s>]/.test(text)) text = '<math xmlns="http://www.w3.org/1998/Math/MathML">' + text + '</math>';
  const doc = new DOMParser().parseFromString(text, 'text/xml');
  const math = doc.getElementsByTagName('math')[0] || doc.getElementsByTagName('m:math')[0] || doc.documentElement;
  return normalList([math]).join(' ');
}

triples.forEach(([ours, theirs, kind], i) => {
  let reference = theirs;
  if (kind === 'latex') {
    try {
      reference = katex.renderToString(theirs, { output: 'mathml', throwOnError: true, strict: 'ignore' });
    } catch (e) {
      process.stdout.write(i + '\t!\t' + String(e.message).replace(/\s+/g, ' ') + '\n');
      return;
    }
  }
  process.stdout.write(i + '\t' + normalForm(ours) + '\t' + normalForm(reference) + '\n');
});
process.stdout.write('done\t' + triples.length + '\n');
