"""Tests of the catalogue of texts on small source trees."""

import os
import struct
import tempfile
import unittest

import catalogue_textes as ct


def arbre(racine, fichiers):
    for chemin, texte in fichiers.items():
        complet = os.path.join(racine, chemin)
        os.makedirs(os.path.dirname(complet), exist_ok=True)
        with open(complet, 'w', encoding='utf-8') as f:
            f.write(texte)


class CatalogueTest(unittest.TestCase):
    def catalogue(self, fichiers):
        with tempfile.TemporaryDirectory() as racine:
            arbre(racine, fichiers)
            return ct.catalogue(racine, ['a'])

    def test_declarations(self):
        cas = [
            ('une ligne', 'OV_TEXTE_RESSOURCE(SUn, "Un");', [('f_SUn', 'Un')]),
            ('littéraux sur deux lignes', 'OV_TEXTE_RESSOURCE(SDeux,\n   "a\\r\\n"\n   "b \\"c\\"");',
             [('f_SDeux', 'a\r\nb "c"')]),
            ('unité donnée', 'OV_TEXTE_RESSOURCE_UNITE(CodeLangueCourante, RS_SP_IdLangue, "1036");',
             [('CodeLangueCourante_RS_SP_IdLangue', '1036')]),
            ('commentaires ignorés', '// OV_TEXTE_RESSOURCE(SNon, "x");\n/* OV_TEXTE_RESSOURCE(SNon2, "y"); */',
             []),
            ('accents en UTF-8 et octets échappés', 'OV_TEXTE_RESSOURCE(SE, "é\\xc3\\xa9");', [('f_SE', 'éé')]),
            ('définition de la macro ignorée', '#define OV_TEXTE_RESSOURCE(nom, texte) x', []),
            ('nom C++ donné, clé du fichier', 'OV_TEXTE_RESSOURCE_NOMME(SColonneNomF, SColonneNom, "Nom :");',
             [('f_SColonneNom', 'Nom :')]),
        ]
        for nom, source, attendu in cas:
            with self.subTest(nom):
                self.assertEqual(self.catalogue({'a/f.h': source}), attendu)

    def test_tests_et_outils_ignores(self):
        textes = self.catalogue({'a/tests/f_test.cpp': 'OV_TEXTE_RESSOURCE(SEssai, "x");',
                                 'a/b.cpp': 'OV_TEXTE_RESSOURCE(SB, "b");'})
        self.assertEqual(textes, [('b_SB', 'b')])

    def test_doublons(self):
        cas = [
            ('deux unités du même nom', {'a/x/f.cpp': 'OV_TEXTE_RESSOURCE(SA, "1");',
                                         'a/y/f.h': 'OV_TEXTE_RESSOURCE(SA, "2");'}),
            ('casse différente', {'a/f.cpp': 'OV_TEXTE_RESSOURCE(SA, "1");',
                                  'a/g.cpp': 'OV_TEXTE_RESSOURCE_UNITE(F, SA, "2");'}),
        ]
        for nom, fichiers in cas:
            with self.subTest(nom):
                with self.assertRaisesRegex(ct.ErreurCatalogue, 'est en doublon'):
                    self.catalogue(fichiers)

    def test_meme_nom_dans_deux_entetes(self):
        # One inline variable for two texts: refused in headers, whatever the keys.
        with self.assertRaisesRegex(ct.ErreurCatalogue, 'SColonneNom est déclaré par deux en-têtes'):
            self.catalogue({'a/f.h': 'OV_TEXTE_RESSOURCE(SColonneNom, "Nom");',
                            'a/g.h': 'OV_TEXTE_RESSOURCE(SColonneNom, "Nom :");'})
        acceptes = {
            'nommé autrement': {'a/f.h': 'OV_TEXTE_RESSOURCE(SColonneNom, "Nom");',
                                'a/g.h': 'OV_TEXTE_RESSOURCE_NOMME(SColonneNomG, SColonneNom, "Nom :");'},
            'sources privées': {'a/f.cpp': 'OV_TEXTE_RESSOURCE(SColonneNom, "Nom");',
                                'a/g.cpp': 'OV_TEXTE_RESSOURCE(SColonneNom, "Nom :");'},
        }
        for nom, fichiers in acceptes.items():
            with self.subTest(nom):
                self.assertEqual(sorted(c for c, _ in self.catalogue(fichiers)), ['f_SColonneNom', 'g_SColonneNom'])

    def test_texte_du_catalogue(self):
        texte = ct.texte_catalogue([('f_SA', 'illimitées\r\n\t"\\'), ('f_SB', '')])
        self.assertIn('#define f_SA 10000\r\n#define f_SB 10001\r\n', texte)
        self.assertIn('\tf_SA,\tL"illimit\\x00e9es\\r\\n\\t\\"\\\\"\r\n\tf_SB,\tL""', texte)
        self.assertTrue(all(ord(c) < 128 for c in texte))

    def test_module_francais(self):
        table = ct.table_chaines([('f_SA', 'a < b & "c"'), ('f_SB', '')])
        self.assertIn(b'<chaine numero="10000" cle="f_SA">a &lt; b &amp; "c"</chaine>', table)
        self.assertIn(b'<chaine numero="10001" cle="f_SB"/>', table)
        module = ct.module_ressources('2.3.1', [(10, 12, 'CHAINES', table)])
        self.assertEqual(module[:8], b'OVMODLNG')
        debut = module.index(ct.MARQUE_VERSION) + len(ct.MARQUE_VERSION)
        self.assertEqual(struct.unpack('<4I', module[debut:debut + 16]), (2, 3, 1, 0))
        self.assertTrue(module.endswith(table))

    def test_fiches(self):
        with tempfile.TemporaryDirectory() as dossier:
            arbre(dossier, {'MFicheB.json': '{"titre": "B", "type": 2}', 'MFicheA.json': '{"type": 4}',
                            'lisez-moi.txt': 'ignoré'})
            self.assertEqual(ct.fiches(dossier),
                             [(23, 12, 'MFicheA', b'{"type": 4}'), (23, 12, 'MFicheB', b'{"titre": "B", "type": 2}')])
            for nom, texte in [('tableau', '[1]'), ('illisible', '{"a":'), ('pas utf-8', None)]:
                with self.subTest(nom):
                    chemin = os.path.join(dossier, 'MFicheFausse.json')
                    with open(chemin, 'wb') as f:
                        f.write(b'\xff{}' if texte is None else texte.encode('utf-8'))
                    with self.assertRaises(ct.ErreurCatalogue):
                        ct.fiches(dossier)
                    os.remove(chemin)
        self.assertEqual(ct.fiches(None), [])


if __name__ == '__main__':
    unittest.main()
