// The text-level operations of the XML helpers: the tab-indented layout and
// the UTF-8 declaration rule. Both work on the serialised text and change no
// escaping.
#include "serialisation/xml/utilitaires_xml.h"

#include "foundation/text/chaines.h"

namespace orvane {

namespace {

OV_TEXTE_RESSOURCE(SBaliseNonFermee, "Balise non fermée");
OV_TEXTE_RESSOURCE(SCommentaireNonFerme, "Commentaire non fermé");
OV_TEXTE_RESSOURCE(STropDeBalisesFermantes, "Trop de balises fermantes");

const QString kFinDeLigne = u"\r\n"_qs;

}  // namespace

QString TXMLUtils::FormaterXML(const QString& contenu) {
  QString resultat;
  resultat.reserve(contenu.size() + contenu.size() / 4);
  QString indentation;
  bool ouvrante = false;  // the last tag written opened an element
  qsizetype p = 0;
  const qsizetype n = contenu.size();
  while (true) {
    qsizetype chevron = contenu.indexOf(u'<', p);
    // A CDATA section travels with the text around it.
    if (chevron >= 0 && chevron + 2 < n && contenu[chevron + 1] == u'!' && contenu[chevron + 2] == u'[') {
      const qsizetype finCData = contenu.indexOf(u"]]>"_qs, chevron + 3);
      if (finCData < 0) throw Exception(SBaliseNonFermee);
      chevron = contenu.indexOf(u'<', finCData + 3);
    }
    const qsizetype finTexte = chevron < 0 ? n : chevron;
    resultat += ElaguerBlancsEtControles(QStringView(contenu).sliced(p, finTexte - p));
    if (chevron < 0) break;

    qsizetype finBalise;
    if (chevron + 2 < n && contenu[chevron + 1] == u'!' && contenu[chevron + 2] == u'-') {
      finBalise = contenu.indexOf(u"->"_qs, chevron);
      if (finBalise < 0) throw Exception(SCommentaireNonFerme);
      finBalise += 2;
    } else {
      finBalise = contenu.indexOf(u'>', chevron);
      if (finBalise < 0) throw Exception(SBaliseNonFermee);
      finBalise += 1;
    }
    const QStringView balise = QStringView(contenu).sliced(chevron, finBalise - chevron);
    p = finBalise;

    if (balise.size() > 1 && balise[1] == u'/') {
      if (indentation.isEmpty()) throw Exception(STropDeBalisesFermantes);
      indentation.chop(1);
      if (ouvrante) {
        ouvrante = false;
      } else {
        resultat += kFinDeLigne + indentation;
      }
    } else if (balise.size() > 1 && (balise[balise.size() - 2] == u'?' || balise[balise.size() - 2] == u'-' ||
                                     balise[balise.size() - 2] == u'/')) {
      ouvrante = false;
      if (!resultat.isEmpty()) resultat += kFinDeLigne + indentation;
    } else {
      if (!resultat.isEmpty()) resultat += kFinDeLigne + indentation;
      indentation += u'\t';
      ouvrante = true;
    }
    resultat += balise;
  }
  return resultat;
}

void ForcerDeclarationUTF8(QString& texte) {
  static const QString kDeclaration = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"_qs;
  static const QString kEncodage = u" encoding=\"UTF-8\""_qs;
  if (!texte.startsWith(u"<?"_qs)) {
    texte.prepend(kDeclaration + kFinDeLigne);
    return;
  }
  const qsizetype fin = texte.indexOf(u"?>"_qs, 2);
  // A first instruction that never ends is not XML: nothing to declare.
  if (fin < 0) return;
  const QStringView declaration = QStringView(texte).left(fin + 1);

  // A value is looked for inside the declaration only: a quote left open
  // there must not make the rest of the document a value.
  const qsizetype encodage = declaration.indexOf(u"encoding=\""_qs);
  if (encodage >= 0) {
    const qsizetype debutValeur = encodage + 10;
    const qsizetype finValeur = declaration.indexOf(u'"', debutValeur);
    if (finValeur < 0) return;
    if (QStringView(texte).sliced(debutValeur, finValeur - debutValeur).compare(u"UTF-8", Qt::CaseInsensitive) != 0) {
      texte.replace(debutValeur, finValeur - debutValeur, u"UTF-8"_qs);
    }
    return;
  }

  const qsizetype version = declaration.indexOf(u"version="_qs);
  if (version >= 0 && version + 8 < declaration.size()) {
    const QChar guillemet = declaration[version + 8];
    if (guillemet == u'"' || guillemet == u'\'') {
      const qsizetype finValeur = declaration.indexOf(guillemet, version + 9);
      if (finValeur >= 0) {
        texte.insert(finValeur + 1, kEncodage);
        return;
      }
    }
  }
  texte.insert(fin, kEncodage);
}

}  // namespace orvane
