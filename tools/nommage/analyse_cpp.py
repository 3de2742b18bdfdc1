"""Finds the parameters of the functions of a C++ file without compiling it.

A token reader (comments, texts and preprocessor lines left aside) and a
scan of the brace scopes: namespaces, class bodies, function bodies and the
others. A parameter list is one of
  - a function's declarator at namespace or class scope (`T f(...)`,
    `T C::f(...)`, constructors, operators), with the extent of its body;
  - a lambda's (`[...](...)`), with the extent of its body;
  - a function type: `std::function<R(...)>`, `R (*p)(...)`, `R (C::*p)(...)`.
A name in capitals before the parentheses is a macro (`TEST(A, B)`,
`Q_PROPERTY(...)`), not a function. An entry without a name (`const T&`,
`int`) has no parameter to check. The scan is a heuristic: it reads the
code of this tree, not every C++ program.
"""

import bisect
import re

MOTS_CLES = frozenset("""
alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t char16_t char32_t class
co_await co_return co_yield compl concept const consteval constexpr constinit const_cast continue decltype
default delete do double dynamic_cast else enum explicit export extern false float for friend goto if inline
int long mutable namespace new noexcept not not_eq nullptr operator or or_eq private protected public register
reinterpret_cast requires return short signed sizeof static static_assert static_cast struct switch template
this thread_local throw true try typedef typeid typename union unsigned using virtual void volatile wchar_t
while xor xor_eq final override import module
""".split())

# Keywords that name a type or qualify one: the word after them may be a parameter's name.
MOTS_TYPES = frozenset("auto bool char char8_t char16_t char32_t double float int long short signed unsigned void "
                       "wchar_t".split())
QUALIFICATIFS = frozenset("const volatile struct class enum union typename constexpr register".split())

# Names that Qt or the C library define as macros, never to be given to a parameter.
MACROS_RESERVEES = frozenset("""
signals slots emit foreach forever Q_SIGNALS Q_SLOTS Q_EMIT Q_FOREACH Q_FOREVER
errno stdin stdout stderr assert unix linux major minor makedev NULL EOF offsetof setjmp
""".split())

SPECIFICATEURS_ACCES = frozenset("public private protected signals slots Q_SIGNALS Q_SLOTS".split())

_MOT_MACRO = re.compile(r"[A-Z][A-Z0-9_]*\Z")

_JETONS = re.compile(
    r"""
    (?P<id>(?!(?:u8|u|U|L)?R?["'])[A-Za-z_][A-Za-z_0-9]*)
  | (?P<nombre>\.?[0-9](?:[0-9A-Za-z_.]|'(?=[0-9A-Za-z])|[eEpP][+-])*)
  | (?P<commentaire>//[^\n]*|/\*.*?(?:\*/|\Z))
  | (?P<texte>(?:u8|u|U|L)?"(?:\\.|[^"\\\n])*"|(?:u8|u|U|L)?'(?:\\.|[^'\\\n])*')
  | (?P<brut>(?:u8|u|U|L)?R"(?P<delim>[^()\\\s]{0,16})\(.*?\)(?P=delim)")
  | (?P<pp>\#(?:[^\n\\/"']|\\.|\\\n|/\*.*?\*/|//[^\n]*|/|"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*'|["'])*)
  | (?P<ponct>::|->\*|->|\.\.\.|<=>|<=|>=|==|!=|&&|\|\||\+\+|--|\+=|-=|\*=|/=|%=|&=|\|=|\^=|<<=|<<|[^\s])
    """,
    re.VERBOSE | re.DOTALL,
)


_DEFINE = re.compile(r"\#\s*define\s+([A-Za-z_]\w*)")
_MOT = re.compile(r"[A-Za-z_]\w*")


def lire_jetons(source, macros=None):
    """(texts, kinds, offsets, comments): the tokens outside comments and
    preprocessor lines, and the comments as (start, end) offsets. A raw
    string or a character literal is of kind "texte". macros, a dict, receives
    the words of each macro's definition."""
    textes = []
    genres = []
    debuts = []
    commentaires = []
    for m in _JETONS.finditer(source):
        genre = m.lastgroup
        if genre == "pp":
            if macros is not None:
                d = _DEFINE.match(m.group())
                if d:
                    corps = re.sub(r"/\*.*?\*/|//[^\n]*", " ", m.group()[d.end():], flags=re.DOTALL)
                    macros.setdefault(d.group(1), set()).update(_MOT.findall(corps))
            continue
        if genre == "commentaire":
            commentaires.append((m.start(), m.end()))
            continue
        if genre in ("brut", "delim"):
            genre = "texte"
        textes.append(m.group())
        genres.append(genre)
        debuts.append(m.start())
    return textes, genres, debuts, commentaires


class Parametre:
    __slots__ = ("nom", "indice", "position")

    def __init__(self, nom, indice, position):
        self.nom = nom  # the name as written
        self.indice = indice  # index of its token
        self.position = position  # rank in the list, from 0


class Fonction:
    """A parameter list and the tokens where its names are seen.

    genre: "declarateur", "lambda" or "type". cle: for a declarator, the
    class chain and name ("C::f"), which a declaration and its definition
    share; classe: the class chain of a member ("" elsewhere). debut and
    fin: the first and last tokens of the scope of the names (the list, the
    rest of the declaration, the body); debut_instruction: the first token
    of the declaration (its return type, its template head)."""

    __slots__ = ("genre", "cle", "classe", "parametres", "ouvrante", "fermante", "debut", "fin", "debut_instruction",
                 "corps")

    def __init__(self, genre, ouvrante, fermante):
        self.genre = genre
        self.cle = None
        self.classe = ""
        self.parametres = []
        self.ouvrante = ouvrante
        self.fermante = fermante
        self.debut = ouvrante
        self.fin = fermante
        self.debut_instruction = ouvrante
        self.corps = None  # the index of the body's "{"


class Portee:
    __slots__ = ("genre", "chaine", "debut_instruction", "profondeur", "profondeur_parent", "membres", "fonction")

    def __init__(self, genre, chaine, debut_instruction):
        self.genre = genre  # "espace", "classe", "fonction", "autre"
        self.chaine = chaine  # the class chain, outermost first
        self.debut_instruction = debut_instruction
        self.profondeur = 0  # open parentheses and brackets of the statement
        self.profondeur_parent = 0  # those of the enclosing scope at the "{"
        self.membres = None  # the names seen in a class body
        self.fonction = None  # the function whose body this is


class Analyse:
    """The functions of a file and the names seen in its class bodies."""

    def __init__(self, source):
        self.source = source
        self.macros = {}  # name -> the words of its definition
        self.textes, self.genres, self.debuts, self.commentaires = lire_jetons(source, self.macros)
        self.fonctions = []
        self.membres = {}  # class chain -> names seen in its body
        self.espaces = set()  # namespace names
        self._lignes = None
        self._paires = self._apparier()
        self._parcourir()

    # -- pairs of brackets --------------------------------------------------
    def _apparier(self):
        paires = {}
        pile = []
        fermants = {")": "(", "]": "[", "}": "{"}
        for i, t in enumerate(self.textes):
            if self.genres[i] != "ponct":
                continue
            if t in "([{":
                pile.append(i)
            elif t in fermants:
                # An unbalanced closing bracket (from a preprocessor branch) closes up to its match.
                while pile and self.textes[pile[-1]] != fermants[t]:
                    pile.pop()
                if pile:
                    o = pile.pop()
                    paires[o] = i
                    paires[i] = o
        return paires

    def _t(self, i):
        if 0 <= i < len(self.textes):
            return self.textes[i]
        return ""

    def _est_id(self, i):
        return 0 <= i < len(self.textes) and self.genres[i] == "id" and self.textes[i] not in MOTS_CLES

    # -- the scan -------------------------------------------------------------
    def _parcourir(self):
        textes = self.textes
        genres = self.genres
        pile = [Portee("espace", (), 0)]
        corps_attendus = {}  # index of a body's "{" -> its function
        sauter_jusqua = -1  # declarator tails: no declarator before this index
        i = 0
        n = len(textes)
        while i < n:
            t = textes[i]
            g = genres[i]
            haut = pile[-1]
            if g == "ponct":
                if t == "{":
                    portee = self._ouvrir(i, haut, corps_attendus)
                    portee.profondeur_parent = haut.profondeur
                    pile.append(portee)
                elif t == "}":
                    if len(pile) > 1:
                        fermee = pile.pop()
                        if fermee.fonction is not None:
                            fermee.fonction.fin = i
                        # A body or a list within parentheses leaves the statement open.
                        pile[-1].profondeur = fermee.profondeur_parent
                        if fermee.profondeur_parent == 0:
                            pile[-1].debut_instruction = i + 1
                elif t == ";":
                    if haut.profondeur == 0:
                        haut.debut_instruction = i + 1
                elif t in "([":
                    if t == "(":
                        fin_queue = self._parenthese(i, haut, corps_attendus, sauter_jusqua)
                        if fin_queue is not None:
                            sauter_jusqua = fin_queue
                    haut.profondeur += 1
                elif t in ")]":
                    haut.profondeur = max(0, haut.profondeur - 1)
                elif t == ":" and haut.genre == "classe" and haut.profondeur == 0:
                    if self._t(i - 1) in SPECIFICATEURS_ACCES:
                        haut.debut_instruction = i + 1
            elif g == "id" and haut.genre == "classe" and haut.profondeur == 0:
                haut.membres.add(t)
            elif t == "namespace" and self._est_id(i + 1):
                self.espaces.add(textes[i + 1])
            i += 1

    def _ouvrir(self, i, haut, corps_attendus):
        fonction = corps_attendus.pop(i, None)
        if fonction is not None:
            p = Portee("fonction", haut.chaine, i + 1)
            p.fonction = fonction
            return p
        debut = haut.debut_instruction
        prefixe = self._niveau_zero(debut, i)
        textes = [self.textes[k] for k in prefixe]
        if "namespace" in textes or (textes and textes[0] == "extern"):
            return Portee("espace", haut.chaine, i + 1)
        if "enum" in textes or "=" in textes or haut.profondeur > 0:
            return Portee("autre", haut.chaine, i + 1)
        for rang, k in enumerate(prefixe):
            if self.textes[k] in ("class", "struct", "union") and not self._dans_entete_modele(debut, k):
                nom = self._nom_classe(prefixe[rang + 1:])
                p = Portee("classe", haut.chaine + (nom,), i + 1)
                p.membres = self.membres.setdefault("::".join(p.chaine), set())
                return p
        return Portee("autre", haut.chaine, i + 1)

    def _niveau_zero(self, debut, fin):
        """The indexes in [debut, fin) outside parentheses, brackets and braces."""
        res = []
        k = debut
        while k < fin:
            t = self.textes[k]
            if self.genres[k] == "ponct" and t in "([{" and k in self._paires and self._paires[k] < fin:
                k = self._paires[k] + 1
                continue
            res.append(k)
            k += 1
        return res

    def _dans_entete_modele(self, debut, k):
        """True when k lies in a `template <...>` head starting in [debut, k)."""
        m = debut
        while m < k:
            if self._t(m) == "template" and self._t(m + 1) == "<":
                fin = self._fin_chevrons(m + 1)
                if fin is None:
                    return False
                if m < k <= fin:
                    return True
                m = fin + 1
                continue
            m += 1
        return False

    def _fin_chevrons(self, i):
        """The index of the ">" that closes the "<" at i (parentheses skipped)."""
        prof = 0
        k = i
        while k < len(self.textes):
            t = self._t(k)
            if t in ("(", "[", "{") and k in self._paires:
                k = self._paires[k] + 1
                continue
            if t == "<":
                prof += 1
            elif t == ">":
                prof -= 1
                if prof == 0:
                    return k
            elif t in (";", "{", "}", ")"):
                return None
            k += 1
        return None

    def _nom_classe(self, indices):
        nom = ""
        prof = 0
        for k in indices:
            t = self._t(k)
            if t == "<":
                prof += 1
            elif t == ">":
                prof -= 1
            elif prof == 0 and t == ":":
                break
            elif prof == 0 and self._est_id(k):
                nom = t  # the last word: `class OV_EXPORT TFoo final`
        return nom

    # -- parentheses ----------------------------------------------------------
    def _parenthese(self, i, haut, corps_attendus, sauter_jusqua):
        """Records the parameter list opening at i, if it is one; for a
        declarator, returns the index where its tail ends."""
        fermante = self._paires.get(i)
        if fermante is None:
            return None
        avant = self._t(i - 1)
        # A lambda: "[...](" where "[" does not follow an expression.
        if avant == "]" and (i - 1) in self._paires:
            ouvrant = self._paires[i - 1]
            if self._introduit_lambda(ouvrant):
                f = Fonction("lambda", i, fermante)
                f.debut_instruction = ouvrant
                self._lire_parametres(f)
                corps = self._corps_lambda(fermante)
                if corps is not None:
                    corps_attendus[corps] = f
                    f.corps = corps
                    f.fin = self._paires.get(corps, fermante)
                self.fonctions.append(f)
                return None
        # A function type as a template argument: "<R(...)>".
        if self._t(fermante + 1) == ">" and self._type_argument_modele(i):
            f = Fonction("type", i, fermante)
            f.debut_instruction = min(i, haut.debut_instruction)
            self._lire_parametres(f)
            self.fonctions.append(f)
            return None
        # A pointer to function: "R (*p)(...)", "R (C::*p)(...)".
        if avant == ")" and (i - 1) in self._paires:
            o = self._paires[i - 1]
            interieur = [self._t(k) for k in range(o + 1, i - 1)]
            if interieur and ("*" in interieur or interieur[0] == "&") and self._type_avant(o - 1):
                if all(x in ("*", "&", "::", "const") or re.match(r"\w+\Z", x) for x in interieur):
                    f = Fonction("type", i, fermante)
                    f.debut_instruction = min(i, haut.debut_instruction)
                    self._lire_parametres(f)
                    self.fonctions.append(f)
                    return None
        if haut.genre not in ("espace", "classe") or haut.profondeur > 0 or i < sauter_jusqua:
            return None
        if avant == "operator" and self._t(i + 1) == ")":
            return None  # the name of operator()
        return self._declarateur(i, fermante, haut, corps_attendus)

    def _introduit_lambda(self, ouvrant):
        if self._t(ouvrant + 1) == "[":
            return False  # an attribute
        if ouvrant == 0:
            return True
        avant = self.textes[ouvrant - 1]
        genre = self.genres[ouvrant - 1]
        if genre in ("nombre", "texte"):
            return False
        if genre == "id":
            return avant in MOTS_CLES and avant not in ("this", "operator")
        return avant not in (")", "]", ">")

    def _corps_lambda(self, fermante):
        k = fermante + 1
        while k < len(self.textes):
            t = self._t(k)
            if t == "{":
                return k
            if t in ("mutable", "constexpr", "consteval", "noexcept", "->", "::", "<", ">", "&", "*") or (
                    self.genres[k] == "id"):
                k += 1
                continue
            if t in ("(", "[") and k in self._paires:
                k = self._paires[k] + 1
                continue
            return None
        return None

    def _type_argument_modele(self, i):
        k = i - 1
        vu = False
        while k >= 0:
            t = self._t(k)
            if t == "<":
                return vu
            if t in ("::", "*", "&", "const") or self.genres[k] == "id":
                vu = vu or self.genres[k] == "id"
                k -= 1
                continue
            if t == ">":
                # A template argument's own arguments: std::function<std::vector<int>(...)>.
                prof = 0
                while k >= 0:
                    if self._t(k) == ">":
                        prof += 1
                    elif self._t(k) == "<":
                        prof -= 1
                        if prof == 0:
                            break
                    k -= 1
                k -= 1
                continue
            return False
        return False

    def _type_avant(self, k):
        if k < 0:
            return False
        t = self.textes[k]
        if self.genres[k] == "id":
            return t not in MOTS_CLES or t in MOTS_TYPES or t == "const"
        return t in (">", "*", "&", "&&")

    def _declarateur(self, i, fermante, haut, corps_attendus):
        # The declarator's name: an identifier, "operator ...", "~C".
        k = i - 1
        nom = None
        debut_nom = k
        operateur = self._debut_operateur(i)
        if operateur is not None:
            debut_nom = operateur
            nom = "operator" + "".join(self._t(m) for m in range(operateur + 1, i))
        elif self._est_id(k):
            nom = self._t(k)
            if _MOT_MACRO.match(nom) and not (haut.chaine and haut.chaine[-1] == nom):
                return None  # a macro, unless a constructor
            if self._t(k - 1) == "~":
                debut_nom = k - 1
                nom = "~" + nom
        else:
            return None
        # Qualifiers before the name: C::D::f.
        qualifs = []
        m = debut_nom
        while self._t(m - 1) == "::":
            m -= 1
            q = m - 1
            if self._t(q) == ">":
                q = self._debut_chevrons(q)
                if q is None:
                    return None
                q -= 1
            if not self._est_id(q):
                break
            qualifs.insert(0, self._t(q))
            m = q
        debut = haut.debut_instruction
        # What precedes it in the statement: a type, specifiers, a template head; no "=", no call.
        prefixe = self._niveau_zero(debut, m)
        en_tete = set()
        for p in prefixe:
            if self._t(p) == "template" and self._t(p + 1) == "<":
                fin = self._fin_chevrons(p + 1)
                if fin is not None:
                    en_tete.update(range(p, fin + 1))
        for p in prefixe:
            if p in en_tete:
                continue
            t = self._t(p)
            if t in ("=", "return", "case", "goto", "typedef", "using", ",", "?", ".", "->", "<<", "throw",
                     "new", "delete", "co_return", "co_await", "static_assert"):
                return None
            if self.genres[p] == "nombre" or (self.genres[p] == "texte" and self._t(p - 1) != "extern"):
                return None
        if not prefixe and haut.genre == "espace" and not qualifs:
            return None  # a call at namespace scope (a macro's)
        if prefixe and self._t(prefixe[-1]) in ("&&", "||", "!", "+", "-", "/", "%", "^", "|", "<", "(", "["):
            return None
        # The tail: qualifiers, "= 0", a trailing return type, the initializer list, then ";" or the body.
        queue = self._queue(fermante)
        if queue is None:
            return None
        fin_queue, corps = queue
        f = Fonction("declarateur", i, fermante)
        f.debut_instruction = debut
        chaine = tuple(q for q in haut.chaine if q)
        qualifs_classes = [q for q in qualifs if q not in self.espaces]
        classe = chaine + tuple(qualifs_classes)
        f.classe = "::".join(classe)
        f.cle = "::".join(classe + (nom,))
        self._lire_parametres(f)
        if corps is not None:
            corps_attendus[corps] = f
            f.corps = corps
            f.fin = self._paires.get(corps, fin_queue)
        else:
            f.fin = fin_queue
        self.fonctions.append(f)
        return corps if corps is not None else fin_queue

    def _debut_operateur(self, i):
        """The index of "operator" when the parentheses at i follow an operator's name."""
        if self._t(i - 1) == ")" and self._t(i - 2) == "(" and self._t(i - 3) == "operator":
            return i - 3
        for recul in range(1, 6):
            if self._t(i - recul) == "operator":
                # Everything between "operator" and "(" is the operator's name.
                if all(self._t(m) not in ("(", ")", ";", "{", "}") for m in range(i - recul + 1, i)):
                    return i - recul
                return None
        return None

    def _debut_chevrons(self, q):
        prof = 0
        while q >= 0:
            t = self._t(q)
            if t == ">":
                prof += 1
            elif t == "<":
                prof -= 1
                if prof == 0:
                    return q
            elif t in (";", "{", "}"):
                return None
            q -= 1
        return None

    def _queue(self, fermante):
        """(end of the tail, index of the body's "{" or None) after a declarator's ")"."""
        k = fermante + 1
        n = len(self.textes)
        if self._t(k) == "(":
            return None  # "R (C::*p)(...)": the parentheses held a pointer's declarator
        while k < n:
            t = self.textes[k]
            g = self.genres[k]
            if t == ";":
                return k, None
            if t == "{":
                return self._paires.get(k, k), k
            if t == ":" and g == "ponct":
                return self._initialiseurs(k + 1)
            if t == "=":
                suite = self._t(k + 1)
                if suite in ("0", "default", "delete") and self._t(k + 2) == ";":
                    return k + 2, None
                return None
            if t in ("(", "[") and k in self._paires:
                k = self._paires[k] + 1
                continue
            if g == "id" or t in ("&", "&&", "->", "::", "<", ">", "*", ","):
                if t == ",":
                    return None  # several declarators: variables
                k += 1
                continue
            return None
        return None

    def _initialiseurs(self, k):
        n = len(self.textes)
        while k < n:
            t = self._t(k)
            if t in ("(", "{") and k in self._paires:
                fin = self._paires[k]
                if t == "{" and self._t(k - 1) in (")", "}", "...") or (t == "{" and self._t(k - 1) == ":"):
                    return self._paires.get(k, k), k
                k = fin + 1
                continue
            if t == ";":
                return None
            k += 1
        return None

    def _lire_parametres(self, f):
        """The named entries of the list f.ouvrante..f.fermante."""
        entrees = []
        courante = []
        k = f.ouvrante + 1
        while k < f.fermante:
            t = self._t(k)
            if t in ("(", "[", "{") and k in self._paires:
                courante.append((k, self._paires[k]))
                k = self._paires[k] + 1
                continue
            if t == "<":
                fin = self._fin_chevrons(k)
                if fin is not None and fin < f.fermante:
                    courante.append((k, fin))
                    k = fin + 1
                    continue
            if t == ",":
                entrees.append(courante)
                courante = []
            else:
                courante.append(k)
            k += 1
        if courante:
            entrees.append(courante)
        for position, entree in enumerate(entrees):
            indice = self._nom_entree(entree)
            if indice is not None:
                f.parametres.append(Parametre(self._t(indice), indice, position))

    def _nom_entree(self, entree):
        """The index of the name in one entry (its tokens, groups as (open, close)), or None."""
        # The default argument is not part of the declarator.
        for rang, e in enumerate(entree):
            if not isinstance(e, tuple) and self._t(e) == "=":
                entree = entree[:rang]
                break
        # Trailing array bounds.
        while entree and isinstance(entree[-1], tuple) and self._t(entree[-1][0]) == "[":
            entree = entree[:-1]
        if not entree:
            return None
        dernier = entree[-1]
        if isinstance(dernier, tuple):
            # "R (*name)(...)", "R (C::*name)(...)", "T (&name)[N]": the name inside the group.
            if self._t(dernier[0]) != "(":
                return None
            groupe = dernier
            if len(entree) >= 2 and isinstance(entree[-2], tuple) and self._t(entree[-2][0]) == "(":
                groupe = entree[-2]
            interieur = range(groupe[0] + 1, groupe[1])
            textes = [self._t(m) for m in interieur]
            if not textes or not (textes[0] in ("*", "&", "&&") or ("::" in textes and "*" in textes)):
                return None
            ids = [m for m in interieur if self._est_id(m)]
            if ids and self._t(ids[-1] - 1) in ("*", "&", "&&"):
                return ids[-1]
            return None
        if not self._est_id(dernier):
            return None
        if len(entree) < 2:
            return None  # a type alone
        precedent = entree[-2]
        if isinstance(precedent, tuple):
            # "T<...> name", "decltype(x) name"
            o = precedent[0]
            if self._t(o) == "<" or self._t(o - 1) in ("decltype", "typeof"):
                return dernier
            return None
        tp = self._t(precedent)
        if tp == "::":
            return None
        if tp in ("*", "&", "&&", "...", ">"):
            return dernier
        if self.genres[precedent] != "id":
            return None
        # Only qualifiers before it: "const T" is a type.
        reste = [e for e in entree[:-1] if isinstance(e, tuple) or self._t(e) not in QUALIFICATIFS]
        if not reste:
            return None
        if tp in MOTS_CLES and tp not in MOTS_TYPES and tp not in ("const", "volatile"):
            return None
        return dernier

    # -- lines --------------------------------------------------------------
    def noms_initialises(self, f):
        """The indexes of the members' names in a constructor's initializer list."""
        if f.genre != "declarateur" or f.corps is None:
            return set()
        zero = self._niveau_zero(f.fermante + 1, f.corps)
        return {k for k in zero if self.genres[k] == "id" and self._t(k - 1) in (":", ",") and self._t(k + 1) in ("(", "{")}

    def ligne(self, indice):
        """The line of a token, from 1."""
        if self._lignes is None:
            self._lignes = [i for i, c in enumerate(self.source) if c == "\n"]
        return bisect.bisect_left(self._lignes, self.debuts[indice]) + 1

    def commentaires_de(self, f):
        """The comments about f: those just above its statement, those within it
        and those on the line where it ends."""
        if not self.commentaires:
            return []
        k = f.debut_instruction
        avant = self.debuts[k - 1] + len(self.textes[k - 1]) if k > 0 else 0
        fin_ligne = self.source.find("\n", self.debuts[f.fin])
        if fin_ligne < 0:
            fin_ligne = len(self.source)
        debuts = [c[0] for c in self.commentaires]
        res = []
        c = bisect.bisect_left(debuts, avant)
        while c < len(self.commentaires) and self.commentaires[c][0] < fin_ligne:
            res.append(self.commentaires[c])
            c += 1
        return res
