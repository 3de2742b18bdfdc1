#include "serialisation/formatters/encodage_ensembles.h"

#include "foundation/text/chaines.h"

#include <QStringList>
#include <QStringView>

namespace orvane {

namespace {

// The parts of the text between separators: what remains is trimmed before
// each cut, so blanks after a separator vanish while blanks before one stay
// at the end of the part in front of it.
QList<QStringView> Couper(QStringView texte, QStringView separateur) {
  QList<QStringView> parties;
  QStringView reste = ElaguerBlancsEtControles(texte);
  while (!reste.isEmpty()) {
    const qsizetype position = reste.indexOf(separateur);
    if (position < 0) {
      parties.append(reste);
      break;
    }
    parties.append(reste.first(position));
    reste = ElaguerBlancsEtControles(reste.sliced(position + separateur.size()));
  }
  return parties;
}

// A decimal number, with an optional sign, from 0 to 255.
bool LireMembre(QStringView texte, int& valeur) {
  bool ok = false;
  const int n = texte.toInt(&ok, 10);
  if (!ok || n < 0 || n > 255) return false;
  // toInt accepts surrounding blanks, which are not part of the form here.
  if (texte.isEmpty() || texte.front().unicode() <= 0x20 || texte.back().unicode() <= 0x20) return false;
  valeur = n;
  return true;
}

}  // namespace

bool TEncodageSetOf::DecoderChaineEnSetOf(const QString& chaine, TypeSetOfByte& setOf) {
  setOf.Vider();
  const QStringView texte = ElaguerBlancsEtControles(chaine);
  if (texte.size() < 2 || texte.front() != u'[' || texte.back() != u']') return false;
  for (QStringView item : Couper(texte.sliced(1, texte.size() - 2), u",")) {
    const QList<QStringView> pieces = Couper(ElaguerBlancsEtControles(item), u"..");
    if (pieces.size() == 1) {
      int n = 0;
      if (!LireMembre(pieces[0], n)) return false;
      setOf.Inclure(static_cast<uint8_t>(n));
    } else if (pieces.size() == 2) {
      int debut = 0;
      int fin = 0;
      if (!LireMembre(pieces[0], debut) || !LireMembre(pieces[1], fin)) return false;
      for (int v = debut; v <= fin; ++v) setOf.Inclure(static_cast<uint8_t>(v));
    } else {
      return false;
    }
  }
  return true;
}

bool TEncodageSetOf::EncoderSetOfEnCHaine(QString& chaine, const TypeSetOfByte& setOf) {
  QString texte;
  int longueur = 0;
  const auto fermer = [&](int v) {
    if (!texte.isEmpty()) texte += u',';
    if (longueur > 1) texte += QString::number(v - longueur) + u".."_qs;
    texte += QString::number(v - 1);
    longueur = 0;
  };
  for (int v = 0; v <= 255; ++v) {
    if (setOf.Contient(static_cast<uint8_t>(v))) {
      ++longueur;
    } else if (longueur != 0) {
      fermer(v);
    }
  }
  if (longueur != 0) fermer(256);
  chaine = u'[' + texte + u']';
  return true;
}

}  // namespace orvane
