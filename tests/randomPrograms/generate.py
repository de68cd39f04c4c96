#!/usr/bin/env python3
"""generate.py -- random script programs that echo what they compute, made from a seed.

    python3 generate.py <seed>        prints the program of that seed

The same seed always gives the same program (the generator draws from its
own random.Random(seed) only).  A program defines helper functions of 0 to
5 arguments, a class of script objects (RpC) with methods and three objects
named RpN0..RpN2, then several test functions (some of them RpC methods
working on %this) made of random statements, each called two or three times
with different arguments: a function body runs as written on its first call
and through the interpreter's fused steps from then on, so the calls after
the first compare the two on the same code.  Between calls a helper or a
method may be defined again and a package switched on or off.

Statements cover counted loops (up, down, tested with every comparison) and
while loops, nested, with break and continue; locals and globals; fields
and indexed fields (f1 is also f[1]); one- and two-index globals, indexed by
locals, counts, floats and number texts; int and float arithmetic and
comparisons, alone and beside && and ||; text joins (@, SPC, TAB, NL) and
appends; texts that read as numbers ("007", "1e3", " 5", "0x10", "-0");
inf and nan; six-digit rounding (near 1e6, 16777216, 0.1 + 0.2); ++/--
and compound assignments; assignments inside expressions; switch and
switch$; engine functions; method calls by id, by name and by a built name;
objects made, renamed and deleted (also by their own method in the middle of
a statement); texts long enough to be lent to a call, changed during it;
globals deleted; and timed calls, with a quit scheduled after the last.
Every value is echoed, numbered, so a difference points at its statement.

Programs are valid code, and the texts loops join are capped so none grows
without bound.  A program made with errors=True (one seed in eight) also
holds deliberate script errors (unknown functions, objects and methods,
wrong argument counts, a bad eval).
"""
import random
import sys

# Texts that read as numbers in surprising ways, and numbers at the edges of
# six-digit printing and of floats.
NUMBER_TEXTS = ['"007"', '"1e3"', '" 5"', '"0x10"', '"-0"', '"5 "', '"1.5e300"', '"-1e-7"', '""',
                '"abc"', '"3abc"', '"inf"', '"nan"', '"-inf"', '"+4"', '".5"', '"5."', '"1e"',
                '"2147483648"', '"-2147483649"', '"0.1"', '"1 2"', '"\\t7"']
EDGE_FLOATS = ['0.1', '0.2', '0.3', '999999.5', '999999.4', '1000000', '999999', '1e6', '16777216',
               '16777217', '123456.75', '0.000001', '1e-7', '2.5', '-0.5', '1.5e10', '3.3333333',
               '0.0000015', '100000.05', '65535.5', '-0']
EDGE_INTS = ['0', '1', '2', '3', '7', '-1', '-3', '10', '255', '1000000', '2147483647', '-2147483648',
             '16777215', '999999', '65536']
SPECIALS = ['(1 / 0)', '(-1 / 0)', '(0 / 0)', '("inf" * 1)', '("nan" + 0)', '(1e300 * 1e300)']

FIELDS = ['f', 'g', 'count', 'x', 'f1', 'g0_1']   # f1 is also f[1], g0_1 also g[0, 1]
GLOBALS = ['$rp_g0', '$rp_g1', '$rp_g2', '$rp_a1', '$rp_b0_1']   # $rp_a1 is also $rp_a[1]
ARRAYS = ['$rp_a', '$rp_b']
NAMED = ['RpN0', 'RpN1', 'RpN2']


class Gen:
    def __init__(self, seed, errors):
        self.r = random.Random(seed)
        self.errors = errors
        self.lines = []
        self.indent = 0
        self.locals = []       # locals assigned so far in the current function
        self.loop_vars = []     # counters of the enclosing loops (never assigned in a body)
        self.in_loop = 0
        self.depth = 0
        self.tag = 0           # numbers the echoes so a difference points at its line
        self.obj_local = None   # a local holding a live object, in the current function
        self.read_only = []     # locals read but never assigned (a loop limit)

    # ---- output -------------------------------------------------------------
    def emit(self, text):
        self.lines.append('   ' * self.indent + text)

    def echo(self, expr):
        self.tag += 1
        self.emit('echo("e%d ", %s);' % (self.tag, expr))

    def pick(self, seq):
        return self.r.choice(seq)

    def chance(self, p):
        return self.r.random() < p

    # ---- expressions ----------------------------------------------------------
    def local(self):
        pool = self.locals + self.loop_vars + self.read_only
        if pool and self.chance(0.85):
            return self.pick(pool)
        return self.pick(['%a', '%b', '%c'])

    def index(self):
        choices = ['%d' % self.r.randint(0, 3)]
        if self.loop_vars:
            choices += self.loop_vars * 3
        if self.locals:
            choices.append(self.pick(self.locals))
        choices += ['"007"', '"x"', '%a', self.pick(EDGE_FLOATS)]
        if self.loop_vars and self.chance(0.2):
            # computed indexes: a float's text names the element
            v = self.pick(self.loop_vars)
            return self.pick(['(%s * 0.5)' % v, '(%s + 0.1)' % v, '(%s * 1000000)' % v, '(%s / 3)' % v,
                              '(%s - 1)' % v, '(%s @ "")' % v, '(%s %% 2)' % v, '(%s & 1)' % v, '(%s << 1)' % v])
        return self.pick(choices)

    def array_element(self):
        name = self.pick(ARRAYS)
        if self.chance(0.5):
            return '%s[%s]' % (name, self.index())
        return '%s[%s, %s]' % (name, self.index(), self.index())

    def obj(self):
        """An expression naming a live object of class RpC."""
        choices = ['RpN0', 'RpN1', '("RpN" @ %d)' % self.r.randint(0, 2), '$rp_obj']
        if self.obj_local:
            choices += [self.obj_local] * 3
        if self.loop_vars:
            choices.append('("RpN" @ (%s %% 3))' % self.pick(self.loop_vars))
        if self.chance(0.1):
            # an object named in a field of another (every RpC's link names one)
            return '%s.link' % self.pick(choices)
        return self.pick(choices)

    def field(self):
        o = self.obj()
        f = self.pick(FIELDS)
        k = self.r.random()
        if k < 0.5:
            return '%s.%s' % (o, f)
        if k < 0.8:
            return '%s.%s[%s]' % (o, f, self.index())
        return '%s.%s[%s, %s]' % (o, f, self.index(), self.index())

    def leaf(self):
        k = self.r.random()
        if k < 0.30:
            return self.local()
        if k < 0.42:
            return self.pick(EDGE_INTS)
        if k < 0.54:
            return self.pick(EDGE_FLOATS)
        if k < 0.60:
            return self.pick(NUMBER_TEXTS)
        if k < 0.64:
            return self.pick(SPECIALS)
        if k < 0.72:
            return self.field()
        if k < 0.80:
            return self.array_element()
        if k < 0.85:
            return self.pick(GLOBALS)
        if k < 0.92 and self.depth < 3:
            return self.call()
        return '%d' % self.r.randint(-9, 99)

    def expr(self, depth=0):
        if depth >= 3 or self.chance(0.3 + 0.2 * depth):
            return self.leaf()
        k = self.r.random()
        a = self.expr(depth + 1)
        b = self.expr(depth + 1)
        if k < 0.40:
            op = self.pick(['+', '-', '*', '/', '%', '+', '*'])
        elif k < 0.55:
            op = self.pick(['<', '>', '<=', '>=', '==', '!='])
        elif k < 0.70:
            op = self.pick(['@', 'SPC', 'TAB', '@', 'NL'])
        elif k < 0.76:
            op = self.pick(['$=', '!$='])
        elif k < 0.82:
            op = self.pick(['&&', '||'])
        elif k < 0.88:
            op = self.pick(['&', '|', '^', '<<', '>>'])
        elif k < 0.90:
            return '(%s ? %s : %s)' % (a, b, self.expr(depth + 1))
        elif k < 0.93:
            return self.engine_call(a, b)
        elif k < 0.95:
            return '%s(%s)' % (self.pick(['-', '!', '~']), a)
        elif k < 0.97:
            # an assignment inside an expression: a leaf only, so nothing grows in a loop
            return '(%s = %s)' % (self.new_local(), self.leaf())
        else:
            return self.engine_call(a, b)
        return '(%s %s %s)' % (a, op, b)

    def engine_call(self, a, b):
        """Engine functions: number calls (their arguments may stay numbers) and text ones."""
        c = self.pick([self.local(), self.pick(EDGE_INTS[:6]), self.pick(EDGE_FLOATS)])
        forms = ['mFloor(%s)' % a, 'mCeil(%s)' % a, 'mAbs(%s)' % a, 'mRound(%s)' % a, 'mSqrt(%s)' % a,
                 'mClamp(%s, %s, %s)' % (a, b, c), 'mPow(%s, %s)' % (a, c), 'mFloatLength(%s, 2)' % a,
                 'getWordCount(%s)' % a, 'strlen(%s)' % a, 'getWord(%s, %s)' % (a, c),
                 'getSubStr(%s, %s, %s)' % (a, self.pick(['0', '1', c]), self.pick(['3', '10', c])),
                 'VectorAdd(%s, %s)' % (a, b), 'VectorScale(%s, %s)' % (a, c), 'firstWord(%s)' % a,
                 'restWords(%s)' % a, 'strreplace(%s, "0", %s)' % (a, c)]
        return self.pick(forms)

    def cond(self):
        """A test for if/while: comparisons of locals with constants and each other are common."""
        k = self.r.random()
        if k < 0.5:
            return '%s %s %s' % (self.local(), self.pick(['<', '>', '<=', '>=', '==', '!=']),
                                 self.pick(EDGE_FLOATS + EDGE_INTS + [self.local()]))
        if k < 0.6:
            return '%s $= %s' % (self.local(), self.pick(NUMBER_TEXTS))
        if k < 0.7:
            return '%s %s %s' % (self.field(), self.pick(['<', '>', '==']), self.pick(EDGE_FLOATS))
        if k < 0.85:
            # a comparison left of && / ||: its jump keeps the value
            return '(%s %s %s) %s %s' % (self.local(), self.pick(['<', '>', '<=', '>=', '==', '!=']),
                                         self.pick(EDGE_FLOATS + [self.local()]), self.pick(['&&', '||']),
                                         self.pick(['(%s)' % self.cond(), self.local()]))
        return self.expr(1)

    def args(self, n):
        out = []
        for _ in range(n):
            if self.chance(0.5):
                out.append(self.local())
            else:
                out.append(self.expr(2))
        return ', '.join(out)

    def call(self):
        self.depth += 1
        k = self.r.random()
        if k < 0.08:
            text = 'rp_rec(%d, %s)' % (self.r.randint(0, 6), self.pick([self.local(), self.pick(EDGE_FLOATS)]))
        elif k < 0.5:
            n = self.r.randint(0, 5)
            text = 'rp_f%d(%s)' % (n, self.args(n if self.chance(0.85) else self.r.randint(0, 5)))
        else:
            m = self.r.randint(0, 3)
            text = '%s.m%d(%s)' % (self.obj(), m, self.args(m))
        self.depth -= 1
        return text

    # ---- statements -------------------------------------------------------------
    def new_local(self):
        if self.locals and self.chance(0.5):
            return self.pick(self.locals)
        name = '%%v%d' % len(self.locals)
        self.locals.append(name)
        return name

    def assign_target(self):
        k = self.r.random()
        if k < 0.55:
            return self.new_local()
        if k < 0.70:
            return self.field()
        if k < 0.85:
            return self.array_element()
        return self.pick(GLOBALS)

    def statement(self, depth):
        k = self.r.random()
        if depth < 3 and k < 0.10:
            return self.for_loop(depth)
        if depth < 3 and k < 0.14:
            return self.while_loop(depth)
        if depth < 3 and k < 0.20:
            return self.if_else(depth)
        if depth < 3 and k < 0.24:
            return self.switch(depth)
        if k < 0.27 and self.in_loop:
            self.emit('if (%s) %s;' % (self.cond(), self.pick(['break', 'continue'])))
            return
        if k < 0.30:
            return self.delete_mid_statement()
        if k < 0.32:
            return self.make_object()
        if k < 0.33 and self.obj_local == '%obj':
            # the object local holding a name: whatever object has it now
            names = ['RpN%d' % self.r.randint(0, 2), '"RpN%d"' % self.r.randint(0, 2),
                     '"RpN" @ %d' % self.r.randint(0, 2), '"rpn%d"' % self.r.randint(0, 2)]
            self.emit('%%obj = %s;' % self.pick(names))
            return
        if k < 0.37:
            return self.text_append()
        if k < 0.38:
            return self.names_changed()
        if k < 0.40:
            return self.long_text()
        if k < 0.48:
            target = self.assign_target()
            self.emit('%s%s;' % (target, self.pick(['++', '--'])))
            self.echo(target)
            return
        if k < 0.60:
            target = self.assign_target()
            op = self.pick(['+=', '-=', '*=', '/=', '%=', '+=', '|=', '<<='])
            self.emit('%s %s %s;' % (target, op, self.expr(1)))
            self.echo(target)
            return
        if k < 0.64:
            self.echo(self.call())
            return
        if k < 0.66:
            # timed calls made from inside a function, with its values (all due
            # before the quit the program schedules last)
            if self.chance(0.5):
                self.emit('schedule(%d, 0, rp_later, %s, %s);' % (self.r.randint(0, 40), self.args(1), self.args(1)))
            else:
                self.emit('%s.schedule(%d, tick, %s);' % (self.obj(), self.r.randint(0, 40), self.args(1)))
            return
        if k < 0.70:
            self.emit('%s;' % self.call())
            return
        if k < 0.76:
            return self.local_arithmetic()
        if k < 0.88:
            return self.fused_shape()
        target = self.assign_target()
        value = self.expr()
        # Text that a loop joins to itself grows without bound: cap what loops
        # and lasting places (globals, fields) store.
        if self.in_loop or not target.startswith('%'):
            value = 'getSubStr(%s, 0, 40)' % value
        self.emit('%s = %s;' % (target, value))
        self.echo(target)

    def local_arithmetic(self):
        """The shapes the fused steps are made for: a local and a constant or two locals."""
        t = self.new_local()
        a = self.local()
        b = self.pick([self.local(), self.pick(EDGE_FLOATS), self.pick(EDGE_INTS)])
        op = self.pick(['+', '-', '*', '/', '%'])
        form = self.r.randint(0, 4)
        if form == 0:
            self.emit('%s = %s %s %s;' % (t, a, op, b))
        elif form == 1:
            self.emit('%s = %s %s %s;' % (t, t, op, b))
        elif form == 2:
            c = self.local()
            self.emit('%s = %s;' % (t, self.pick(['%s * %s + %s' % (a, b, c), '%s - %s * %s' % (c, a, b),
                                                  '%s / (%s * %s)' % (c, a, b), '%s * %s / %s' % (a, b, c)])))
        elif form == 3:
            # an int operand (a bit operation) on the top
            self.emit('%s = (%s %s (%s & %d)) %% %d;'
                      % (t, a, op, self.local(), self.r.randint(1, 7), self.r.randint(1, 7)))
        else:
            self.emit('%s = (%s %s %s) %% %d;' % (t, a, op, b, self.r.randint(1, 7)))
        self.echo(t)

    def fused_shape(self):
        """Statements in the exact shapes the fused steps take: locals for the
        object, the index and the value, float constants beside them."""
        o = self.pick([self.obj_local, self.obj_local, '$rp_obj'])
        i = self.index()
        v = self.local()
        f = self.pick(FIELDS)
        c = self.pick(EDGE_FLOATS + EDGE_INTS)
        a = self.pick(ARRAYS)
        t = self.new_local()
        forms = [
                 ('%s.%s[%s] = %s;' % (o, f, i, v), '%s.%s[%s]' % (o, f, i)),
                 ('%s.%s[%s, %s] = %s;' % (o, f, i, self.index(), v), None),
                 ('%s.%s %s= %s;' % (o, f, self.pick('+-*/'), self.pick([v, c])), '%s.%s' % (o, f)),
                 ('%s.%s = %s * %s;' % (o, f, c, v), '%s.%s' % (o, f)),
                 ('%s = %s.%s + %s;' % (t, o, f, c), t),
                 ('if (%s.%s %s %s) %s = %s; else %s = %s;' % (o, f, self.pick(['<', '>', '<=', '>=', '==', '!=']), c,
                                                               t, v, t, c), t),
                 ('%s[%s] = %s;' % (a, i, v), '%s[%s]' % (a, i)),
                 ('%s = %s[%s] + %s;' % (t, a, i, c), t),
                 ('%s = %s[%s, %s] * %s;' % (t, a, i, self.index(), v), t),
                 ('%s[%d, %s] = %s;' % (a, self.r.randint(0, 3), i, c), '%s[%s, %s]' % (a, self.r.randint(0, 3), i)),
                 ('%s = %s[%d] @ %s[%s];' % (t, a, self.r.randint(0, 3), a, i), t),
                 ('%s += %s * %s;' % (t, v, c), t),
                 ('%s = %s.m%d(%s);' % (t, o, 2, ', '.join([v, self.local()])), t),
                 ('%s = rp_f3(%s, %s, %s);' % (t, v, self.local(), self.local()), t),
                 ('%s = %s $= %s;' % (t, v, self.pick(NUMBER_TEXTS)), t),
                 ('%s = (%s * %s) %% %d;' % (t, v, c, self.r.randint(1, 5)), t),
                 ]
        text, shown = self.pick(forms)
        self.emit(text)
        if shown:
            self.echo(shown)

    def names_changed(self):
        """What sites may have kept goes away or changes: globals deleted,
        fields set by name, objects renamed."""
        o = self.obj()
        forms = ['deleteVariables("$rp_%s*");' % self.pick(['a', 'b', 'a1', 'g']),
                 '%s.setFieldValue("%s", %s);' % (o, self.pick(FIELDS + ['f2', 'x1_1']), self.leaf()),
                 'echo("e-f ", %s.getFieldValue("%s"));' % (o, self.pick(FIELDS + ['f2', 'x1_1'])),
                 'RpN%d.setName("RpTmp"); echo("e-n ", RpTmp.f, " ", isObject(RpN%d)); RpTmp.setName("RpN%d");'
                 % ((self.r.randint(0, 2),) * 3)]
        self.emit(self.pick(forms))

    def long_text(self):
        """Texts long enough to be lent to a call rather than copied, changed
        while the call holds them."""
        t = '%long'
        self.emit('%s = "%s" @ %s;' % (t, self.pick(['abcdefghij', '0123456789', '1e3 007 0x10']) * 7,
                                       self.pick(EDGE_FLOATS + EDGE_INTS + self.loop_vars)))
        form = self.r.randint(0, 4)
        if form == 0:
            self.emit('$rp_long = %s;' % t)
            self.echo('rp_mutate($rp_long, %s, $rp_long @ "x")' % t)
        elif form == 1:
            self.echo('%s, (%s = %s @ "z"), %s' % (t, t, t, t))
        elif form == 2:
            self.echo('rp_f3(%s, (%s = %s SPC %s), %s)' % (t, t, t, self.leaf(), t))
        elif form == 3:
            self.emit('$rp_long = %s;' % t)
            self.echo('strlen($rp_long) SPC rp_mutate($rp_long, $rp_long, %s)' % t)
        else:
            self.echo('rp_f2(%s, %s) SPC %s.m1(%s)' % (t, t, self.obj(), t))
        self.emit('%s = "";' % t)

    def text_append(self):
        t = self.new_local()
        if self.chance(0.3):
            self.emit('%s = "";' % t)
        for _ in range(self.r.randint(1, 3)):
            part = self.expr(2)
            if self.in_loop:
                part = self.pick(EDGE_FLOATS + NUMBER_TEXTS + EDGE_INTS + self.loop_vars)
            self.emit('%s = %s %s %s;' % (t, t, self.pick(['@', 'SPC', 'TAB', '@']), part))
        self.echo(t)

    def block(self, depth, count=None):
        n = count if count is not None else self.r.randint(1, 4)
        self.indent += 1
        for _ in range(n):
            self.statement(depth + 1)
        self.indent -= 1

    def for_loop(self, depth):
        var = '%%i%d' % depth
        if var in self.loop_vars:
            return
        limit = self.pick(['%d' % self.r.randint(0, 4), '%d' % self.r.randint(0, 4), '%n', '3.5', '(%n + 1)'])
        form = self.r.randint(0, 4)
        if form == 0:
            # counting down, the test another comparison
            # (never != below a limit that is not whole: it would pass 0)
            tests = ['>', '>='] + (['!='] if limit != '3.5' else [])
            self.emit('for (%s = %s; %s %s 0; %s--)' % (var, limit, var, self.pick(tests), var))
        elif form == 1:
            self.emit('for (%s = 0; %s %s %s; %s++)' % (var, var, self.pick(['<=', '!=']), self.pick(['2', '%n']), var))
        else:
            step = self.pick(['%s++' % var, '%s++' % var, '%s += 2' % var, '%s = %s + 1' % (var, var)])
            self.emit('for (%s = 0; %s < %s; %s)' % (var, var, limit, step))
        self.emit('{')
        self.loop_vars.append(var)
        self.in_loop += 1
        self.block(depth)
        self.in_loop -= 1
        self.loop_vars.remove(var)
        self.emit('}')
        self.echo(var)

    def while_loop(self, depth):
        var = '%%w%d' % depth
        if var in self.loop_vars:
            return
        self.emit('%s = 0;' % var)
        test = self.pick(['<', '<=', '!='])
        self.emit('while (%s %s %s)' % (var, test, self.pick(['%d' % self.r.randint(0, 4), '%n'])))
        self.emit('{')
        self.indent += 1
        self.emit('%s++;' % var)
        self.indent -= 1
        self.loop_vars.append(var)
        self.in_loop += 1
        self.block(depth)
        self.in_loop -= 1
        self.loop_vars.remove(var)
        self.emit('}')
        self.echo(var)

    def if_else(self, depth):
        self.emit('if (%s)' % self.cond())
        self.emit('{')
        self.block(depth)
        self.emit('}')
        if self.chance(0.5):
            self.emit('else')
            self.emit('{')
            self.block(depth)
            self.emit('}')

    def switch(self, depth):
        text = self.chance(0.4)
        self.emit('switch%s (%s)' % ('$' if text else '', self.pick([self.local(), self.expr(2)])))
        self.emit('{')
        pool = NUMBER_TEXTS if text else EDGE_INTS[:8] + ['0.1', '2.5', '"007"']
        for _ in range(self.r.randint(1, 3)):
            cases = ' or '.join(self.pick(pool) for _ in range(self.r.randint(1, 2)))
            self.emit('case %s:' % cases)
            self.block(depth, self.r.randint(1, 2))
        if self.chance(0.6):
            self.emit('default:')
            self.block(depth, 1)
        self.emit('}')

    def make_object(self):
        name = self.pick(NAMED + [None, None])
        if self.obj_local == '%this':
            name = None   # a method's own object may be any of the named ones
        # Fields from constants, locals and sums of them (no other object's
        # field: a name is being made again).
        values = lambda: self.pick([self.pick(EDGE_FLOATS + NUMBER_TEXTS + ['"t"']), self.local(),
                                    '%s * %s' % (self.local(), self.pick(EDGE_FLOATS)),
                                    '%s @ "x"' % self.local()])
        fields = ' '.join('%s = %s;' % (self.pick(FIELDS), values()) for _ in range(self.r.randint(0, 3)))
        # A name taken by another object: delete that one first, as a game
        # would.  Only unnamed objects go to the function's object local, so
        # no name made again leaves it holding a deleted object.
        target = self.obj_local
        if name:
            self.emit('if (isObject(%s)) %s.delete();' % (name, name))
            target = '%named'
        self.emit('%s = new ScriptObject(%s) { class = RpC; %s };' % (target, name or '', fields))
        self.echo('%s.getName() SPC %s.f SPC %s.x' % (target, target, target))

    def delete_mid_statement(self):
        """An object deleted by its own method in the middle of a statement, then made again."""
        o = self.obj_local
        form = self.r.randint(0, 5)
        if form == 0:
            self.echo('%s.f @ "/" @ %s.suicide(%s) @ "/" @ isObject(%s)' % (o, o, self.expr(2), o))
        elif form == 1:
            self.emit('%s = %s.suicide(1) + 2;' % (self.new_local(), o))
            self.echo('isObject(%s)' % o)
        elif form == 2:
            self.echo('%s.suicide(%s) SPC isObject(%s)' % (o, self.leaf(), o))
        elif form == 3:
            # the object gone between the reads of one expression: its
            # fields read as empty
            self.echo('%s.suicide(3) @ %s.%s' % (o, o, self.pick(FIELDS)))
        elif form == 4:
            # a store into the object its value's call deleted goes nowhere
            f = self.pick(FIELDS)
            self.emit(self.pick(['%s.%s = %s.suicide(%s);', '%s.%s += %s.suicide(%s);'])
                      % (o, f, o, self.leaf()))
            self.echo('%s.%s SPC isObject(%s)' % (o, f, o))
        else:
            self.emit('%s.%s[%s] = %s.suicide(6) + %s.%s;' % (o, self.pick(FIELDS), self.index(), o, o,
                                                              self.pick(FIELDS)))
            self.echo('isObject(%s)' % o)
        self.emit('%s = new ScriptObject() { class = RpC; f = %s; };' % (o, self.pick(EDGE_FLOATS)))
        self.emit('rp_keepNamed();')

    def deliberate_error(self):
        k = self.r.randint(0, 7)
        o = self.obj_local or 'RpN0'
        forms = [
                 'rp_noSuchFunction(%s);' % self.local(),
                 'RpMissing.m0();',
                 '%s.noSuchMethod(%s);' % (o, self.local()),
                 'echo("e-err ", getWord(%s));' % self.local(),
                 'echo("e-err ", rp_f5(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21));',
                 'echo("e-err ", ("RpMissing" @ %s).f);' % self.local(),
                 'eval("%%x = (1 + ;");',
                 'echo("e-err ", %s.schedule(-1));' % o,
                 ]
        self.emit(forms[k])

    # ---- the program -----------------------------------------------------------------
    def new_object_local(self):
        """Every function starts with an object of its own in %obj."""
        self.obj_local = '%obj'
        self.emit('%%obj = new ScriptObject() { class = RpC; f = %s; };' % self.pick(EDGE_FLOATS))

    def function(self, name, params, read_only, method):
        """A test function; a method of RpC works on its own object as %this."""
        self.locals = list(params)
        self.read_only = list(read_only)
        self.loop_vars = []
        heading = params + read_only
        if method:
            name = 'RpC::' + name
            heading = ['%this'] + heading
        self.emit('function %s(%s)' % (name, ', '.join(heading)))
        self.emit('{')
        self.indent += 1
        if method:
            self.obj_local = '%this'
            self.read_only.append('%this')
        else:
            self.new_object_local()
        for _ in range(self.r.randint(4, 12)):
            self.statement(0)
            if self.errors and self.chance(0.25):
                self.deliberate_error()
        self.emit('return %s;' % self.pick(self.locals + ['%n']))
        self.indent -= 1
        self.emit('}')

    def helpers(self):
        for n in range(6):
            params = ['%%p%d' % i for i in range(n)]
            self.locals = params
            self.loop_vars = []
            self.read_only = []
            self.depth = 5   # no calls inside helpers: no recursion
            body = self.expr(1) if n else self.pick(EDGE_FLOATS + NUMBER_TEXTS)
            self.emit('function rp_f%d(%s) { return %s; }' % (n, ', '.join(params), body))
        for m in range(4):
            params = ['%this'] + ['%%p%d' % i for i in range(m)]
            self.locals = params[1:] + ['%this.f']
            body = self.expr(1) if m else '%this.f @ "+" @ %this.x'
            self.emit('function RpC::m%d(%s) { %%this.count++; return %s; }' % (m, ', '.join(params), body))
        self.depth = 0
        self.emit('function RpC::suicide(%this, %v) { %this.delete(); return %v; }')
        self.emit('function RpC::tick(%this, %v) { echo("tick ", %this.getName(), " ", %v, " ", %this.f); }')
        self.emit('function RpC::onAdd(%this) { %this.link = "RpN" @ (%this.getId() % 3); }')
        self.emit('function rp_rec(%n, %acc) { if (%n <= 0) return %acc; %acc = %acc * 1.5 + %n; '
                  'return rp_rec(%n - 1, %acc) + 1; }')
        self.emit('function rp_keepNamed() { for (%k = 0; %k < 3; %k++) if (!isObject("RpN" @ %k)) '
                  'new ScriptObject("RpN" @ %k) { class = RpC; f = %k; }; }')
        self.emit('function rp_mutate(%x, %y, %z) { $rp_long = $rp_long @ "!"; %keep = $rp_long; '
                  '$rp_long = "short"; return %x SPC %y SPC strlen(%z) SPC %keep; }')
        self.emit('package RpPkg { function rp_f1(%p0) { return "pkg " @ Parent::rp_f1(%p0); } '
                  'function RpC::m1(%this, %p0) { return "pkg " @ %p0; } };')
        self.emit('function onExit() { echo("exit"); }')
        self.emit('function rp_later(%v, %w) { echo("later ", %v, " ", %w, " ", $rp_g0); }')

    def redefine(self):
        """Between calls: a function or method defined again, a package on or off."""
        n = self.r.randint(1, 3)
        params = ', '.join('%%p%d' % i for i in range(n))
        forms = ['eval("function rp_f%d(%s) { return %%p0 SPC \\"again\\"; }");' % (n, params),
                 'eval("function RpC::m%d(%%this, %s) { return %%this.f @ %%p0; }");' % (n, params),
                 'activatePackage(RpPkg);', 'deactivatePackage(RpPkg);']
        self.emit(self.pick(forms))

    def program(self):
        self.emit('enableWinConsole(true);')
        self.helpers()
        for i, name in enumerate(NAMED):
            self.emit('new ScriptObject(%s) { class = RpC; f = %s; x = %s; };' %
                      (name, self.pick(EDGE_FLOATS), self.pick(EDGE_INTS)))
        self.emit('$rp_obj = new ScriptObject() { class = RpC; f = 1.5; };')
        for g in GLOBALS:
            self.emit('%s = %s;' % (g, self.pick(EDGE_FLOATS + EDGE_INTS + NUMBER_TEXTS)))
        functions = self.r.randint(2, 4)
        methods = [self.chance(0.4) for _ in range(functions)]
        for t in range(functions):
            self.function('rp_t%d' % t, ['%a', '%b'], ['%n'], methods[t])
        for t in range(functions):
            for _ in range(self.r.randint(2, 3)):
                callee = 'rp_t%d' % t
                if methods[t]:
                    # by name as written, by a built name, by id
                    callee = self.pick(['RpN1.', '("RpN" @ %d).' % self.r.randint(0, 2), 'RpN2.getId().']) + callee
                self.emit('echo("r ", %s(%s, %s, %d));' % (callee, self.pick(EDGE_FLOATS + EDGE_INTS),
                                                           self.pick(EDGE_FLOATS + NUMBER_TEXTS),
                                                           self.r.randint(0, 4)))
                self.emit('rp_keepNamed();')
                if self.chance(0.3):
                    self.redefine()
        # Top-level statements (the file's own code is fused at load).
        self.locals = ['%top']
        self.read_only = ['%n']
        self.loop_vars = []
        self.obj_local = None
        self.emit('%top = 3;')
        self.new_object_local()
        self.emit('%n = 2;')
        for _ in range(self.r.randint(2, 6)):
            self.statement(0)
        # Timed calls, then a quit after the last of them.
        delay = 0
        for _ in range(self.r.randint(1, 4)):
            delay += self.r.randint(0, 40)
            if self.chance(0.5):
                self.emit('schedule(%d, 0, rp_later, %s, %s);' % (delay, self.expr(2), self.expr(2)))
            else:
                self.emit('%s.schedule(%d, tick, %s);' % (self.pick(NAMED), delay, self.expr(2)))
        self.emit('$rp_g0 = "changed";')
        self.emit('schedule(%d, 0, quit);' % (delay + 50))
        return '\n'.join(self.lines) + '\n'


def program(seed, errors=None):
    if errors is None:
        errors = seed % 8 == 7
    return Gen(seed, errors).program()


if __name__ == '__main__':
    sys.stdout.write(program(int(sys.argv[1])))
