"""Catalogue of the program's resource texts, written at build time.

Scans the program's sources for OV_TEXTE_RESSOURCE(nom, "texte"),
OV_TEXTE_RESSOURCE_NOMME(variable, nom, "texte") and
OV_TEXTE_RESSOURCE_UNITE(unite, nom, "texte"), gives each text its key (unit,
underscore, name: the unit is the declaring file's name without folder and
extension unless given) and writes:
  - a C++ source whose function returns the catalogue text: one line
    '#define KEY NNNNN' per text, then a string table whose lines are a tab,
    the key, a comma, a tab and L"escaped text";
  - the French language module: a data file of resources carrying the
    program's version block and the "CHAINES" table of French (12), every
    entry numbered, then the information sheets (HTML resources, kind 23)
    of the sheets' folder, each named by its file's name without ".json".
A key declared twice (two files, or twice in one) fails the build, and so does
a text's C++ name declared by two headers: both would be one inline variable
of the program, holding one of the two texts.
"""

import argparse
import json
import os
import re
import struct
import sys

PREMIER_NUMERO = 10000
LANGUE_FRANCAIS = 12
TYPE_RCDATA = 10
TYPE_HTML = 23
# The version block's mark; each byte of the mark is the stored byte plus one.
MARQUE_VERSION = bytes(b - 1 for b in [0x80, ord('P'), ord('W'), ord('W'), ord('F'), ord('S'), ord('T'),
                                       ord('J'), ord('P'), ord('O'), ord('G'), ord('J'), ord('D'), ord('I'),
                                       0x02, 0x01])
ENTETE_MODULE = b"OVMODLNG"
FORMAT_MODULE = 1

DOSSIERS_EXCLUS = {"tests", "testing", "bench", "fuzz", "tools", "cmake", "scripts"}


class ErreurCatalogue(Exception):
    pass


def sans_commentaires(source):
    """The source with its comments blanked; string and character literals kept."""
    sortie = []
    i, n = 0, len(source)
    while i < n:
        c = source[i]
        if c == '/' and i + 1 < n and source[i + 1] == '/':
            fin = source.find('\n', i)
            i = n if fin < 0 else fin
        elif c == '/' and i + 1 < n and source[i + 1] == '*':
            fin = source.find('*/', i + 2)
            fin = n if fin < 0 else fin + 2
            sortie.append(' ' + '\n' * source.count('\n', i, fin))
            i = fin
        elif c in '"\'':
            j = i + 1
            while j < n and source[j] != c:
                j += 2 if source[j] == '\\' else 1
            sortie.append(source[i:j + 1])
            i = j + 1
        else:
            sortie.append(c)
            i += 1
    return ''.join(sortie)


ECHAPPEMENTS_C = {'n': '\n', 'r': '\r', 't': '\t', '\\': '\\', '"': '"', "'": "'", '0': '\0', 'a': '\a',
                  'b': '\b', 'f': '\f', 'v': '\v', '?': '?'}


def litteral_c(corps):
    """The text of the body of a narrow C++ literal in UTF-8."""
    octets = bytearray()
    i = 0
    while i < len(corps):
        c = corps[i]
        if c != '\\':
            octets += c.encode('utf-8')
            i += 1
            continue
        e = corps[i + 1]
        if e == 'x':
            m = re.match(r'[0-9a-fA-F]+', corps[i + 2:])
            octets.append(int(m.group(0), 16) & 0xFF)
            i += 2 + len(m.group(0))
        elif e in ECHAPPEMENTS_C:
            octets += ECHAPPEMENTS_C[e].encode('utf-8')
            i += 2
        else:
            raise ErreurCatalogue("échappement inconnu \\" + e)
    return octets.decode('utf-8')


RE_DECLARATION = re.compile(
    r'\bOV_TEXTE_RESSOURCE(_UNITE|_NOMME)?\s*\(\s*(?:([A-Za-z_]\w*)\s*,\s*)?([A-Za-z_]\w*)\s*,\s*((?:"(?:[^"\\]|\\.)*"\s*)+)\)')
RE_LITTERAL = re.compile(r'"((?:[^"\\]|\\.)*)"')


def textes_de_source(chemin, source):
    """(key, C++ name, French text, file) of every declaration of a source."""
    unite_fichier = os.path.basename(chemin).split('.')[0]
    textes = []
    for m in RE_DECLARATION.finditer(sans_commentaires(source)):
        variante, premier, nom, litteraux = m.group(1), m.group(2), m.group(3), m.group(4)
        if bool(variante) != bool(premier):
            continue
        texte = ''.join(litteral_c(l) for l in RE_LITTERAL.findall(litteraux))
        if variante == '_UNITE':
            cle, variable = premier + '_' + nom, premier + '_' + nom
        elif variante == '_NOMME':
            cle, variable = unite_fichier + '_' + nom, premier
        else:
            cle, variable = unite_fichier + '_' + nom, nom
        textes.append((cle, variable, texte, chemin))
    return textes


def sources_du_programme(racine, dossiers):
    for dossier in dossiers:
        for base, sous, fichiers in os.walk(os.path.join(racine, dossier)):
            sous[:] = sorted(d for d in sous if d not in DOSSIERS_EXCLUS and not d.startswith('build'))
            for f in sorted(fichiers):
                if f.endswith(('.h', '.cpp')):
                    yield os.path.join(base, f)


def catalogue(racine, dossiers):
    """The texts of the program in scan order; raises on a duplicate key."""
    vus = {}
    variables = {}
    textes = []
    for chemin in sources_du_programme(racine, dossiers):
        with open(chemin, encoding='utf-8') as f:
            source = f.read()
        relatif = os.path.relpath(chemin, racine)
        for cle, variable, texte, _ in textes_de_source(relatif, source):
            minuscule = cle.lower()
            if minuscule in vus:
                raise ErreurCatalogue("La clé de traduction %s est en doublon (%s et %s)." % (cle, vus[minuscule], relatif))
            vus[minuscule] = relatif
            if relatif.endswith('.h'):
                if variable in variables:
                    raise ErreurCatalogue("Le texte %s est déclaré par deux en-têtes (%s et %s) : "
                                          "OV_TEXTE_RESSOURCE_NOMME lui donne un autre nom." %
                                          (variable, variables[variable], relatif))
                variables[variable] = relatif
            textes.append((cle, texte))
    return textes


def echapper_litteral_large(texte):
    """The body of the string table's wide literal: pure ASCII."""
    sortie = []
    for unite in struct.unpack('<%dH' % (len(texte.encode('utf-16-le')) // 2), texte.encode('utf-16-le')):
        c = chr(unite)
        if c == '\\':
            sortie.append('\\\\')
        elif c == '"':
            sortie.append('\\"')
        elif c == '\r':
            sortie.append('\\r')
        elif c == '\n':
            sortie.append('\\n')
        elif c == '\t':
            sortie.append('\\t')
        elif 0x20 <= unite < 0x7F:
            sortie.append(c)
        else:
            sortie.append('\\x%04x' % unite)
    return ''.join(sortie)


def texte_catalogue(textes):
    lignes = ['#define %s %05d' % (cle, PREMIER_NUMERO + i) for i, (cle, _) in enumerate(textes)]
    lignes += ['', 'STRINGTABLE', 'BEGIN']
    lignes += ['\t%s,\tL"%s"' % (cle, echapper_litteral_large(texte)) for cle, texte in textes]
    lignes += ['END', '']
    return '\r\n'.join(lignes)


def source_catalogue(textes):
    texte = texte_catalogue(textes)
    delimiteur = 'CATALOGUE'
    while (')' + delimiteur + '"') in texte:
        delimiteur += 'X'
    # Long raw literals are split: compilers cap the length of one literal.
    morceaux = [texte[i:i + 8000] for i in range(0, len(texte), 8000)] or ['']
    corps = '\n'.join('R"%s(%s)%s"' % (delimiteur, m, delimiteur) for m in morceaux)
    return ('// Generated at build time from the program\'s resource texts.\n'
            'namespace orvane {\n'
            'const char* CatalogueTextesProgramme() {\n'
            '  return\n%s;\n}\n'
            '}  // namespace orvane\n' % corps)


def echapper_xml(texte, attribut):
    texte = texte.replace('&', '&amp;').replace('<', '&lt;').replace('>', '&gt;')
    return texte.replace('"', '&quot;') if attribut else texte


def table_chaines(textes):
    lignes = ['<?xml version="1.0" encoding="utf-8"?>', '<chaines>']
    for i, (cle, texte) in enumerate(textes):
        debut = '<chaine numero="%d" cle="%s"' % (PREMIER_NUMERO + i, echapper_xml(cle, True))
        lignes.append(debut + ('/>' if texte == '' else '>' + echapper_xml(texte, False) + '</chaine>'))
    lignes.append('</chaines>')
    return ('\r\n'.join(lignes) + '\r\n').encode('utf-8')


def module_ressources(version, ressources):
    """The data file of a language module: header, version block, resources
    (type, language, name, data)."""
    numeros = [int(n) for n in version.split('.')] + [0, 0, 0, 0]
    sortie = bytearray(ENTETE_MODULE + struct.pack('<I', FORMAT_MODULE))
    sortie += MARQUE_VERSION + struct.pack('<4I', *numeros[:4])
    sortie += struct.pack('<I', len(ressources))
    for genre, langue, nom, donnees in ressources:
        nom_octets = nom.encode('utf-8')
        sortie += struct.pack('<HHI', genre, langue, len(nom_octets)) + nom_octets
        sortie += struct.pack('<I', len(donnees)) + donnees
    return bytes(sortie)


def fiches(dossier):
    """The sheets of the folder, by name: (kind, language, name, bytes); a
    sheet that is not a JSON object fails the build."""
    ressources = []
    if not dossier:
        return ressources
    for nom in sorted(os.listdir(dossier)):
        if not nom.endswith('.json'):
            continue
        with open(os.path.join(dossier, nom), 'rb') as f:
            donnees = f.read()
        try:
            objet = json.loads(donnees.decode('utf-8'))
        except (UnicodeDecodeError, ValueError) as e:
            raise ErreurCatalogue('%s: %s' % (nom, e))
        if not isinstance(objet, dict):
            raise ErreurCatalogue('%s: not a JSON object' % nom)
        ressources.append((TYPE_HTML, LANGUE_FRANCAIS, nom[:-len('.json')], donnees))
    return ressources


def ecrire_si_change(chemin, contenu):
    if isinstance(contenu, str):
        contenu = contenu.encode('utf-8')
    try:
        with open(chemin, 'rb') as f:
            if f.read() == contenu:
                return
    except OSError:
        pass
    temporaire = chemin + '.tmp'
    with open(temporaire, 'wb') as f:
        f.write(contenu)
    os.replace(temporaire, chemin)


def main(arguments):
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument('--racine', required=True)
    p.add_argument('--source', required=True, help='the C++ catalogue source to write')
    p.add_argument('--module', required=True, help='the French language module to write')
    p.add_argument('--version', required=True, help='the program version, n.n.n[.n]')
    p.add_argument('--fiches', help='the folder of the information sheets (*.json)')
    p.add_argument('dossiers', nargs='+')
    a = p.parse_args(arguments)
    try:
        textes = catalogue(a.racine, a.dossiers)
        ressources_fiches = fiches(a.fiches)
    except ErreurCatalogue as e:
        print('catalogue_textes: ' + str(e), file=sys.stderr)
        return 1
    ecrire_si_change(a.source, source_catalogue(textes))
    ecrire_si_change(a.module, module_ressources(
        a.version, [(TYPE_RCDATA, LANGUE_FRANCAIS, 'CHAINES', table_chaines(textes))] + ressources_fiches))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
