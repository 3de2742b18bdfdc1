#include "mail/composition/objet_mime.h"

#include "foundation/base/exceptions.h"
#include "foundation/text/chaines.h"
#include "foundation/text/echappements.h"
#include "mail/composition/encodage_entete_mime.h"

namespace orvane {

namespace {

OV_TEXTE_RESSOURCE(SIndiceSectionMime, "Indice de section hors limites (%d)");

constexpr char16_t kCrLfObjetMime[] = u"\r\n";

bool EstBlancObjetMime(QChar c) { return c == u' ' || c == u'\t'; }

}  // namespace

TObjetMime::TObjetMime(const QString& ATypeMedia, const QString& ACodage) {
  AjouterEntete(u"Content-Type: "_qs + ATypeMedia);
  if (!ACodage.isEmpty()) AjouterEntete(u"Content-Transfer-Encoding: "_qs + ACodage);
}

TObjetMime::~TObjetMime() = default;

void TObjetMime::VerifierEntete(const QString& AValeur) {
  if (AValeur.contains(u'\r') || AValeur.contains(u'\n')) throw Exception(SEnteteMimeAvecSautDeLigne);
}

void TObjetMime::AjouterEntete(const QString& AEntete) {
  VerifierEntete(AEntete);
  FEntetes.append(AEntete);
}

TObjetMime* TObjetMime::AjouterSection(const QString& ATypeMedia, const QString& ACodage) {
  FSections.push_back(std::make_unique<TObjetMime>(ATypeMedia, ACodage));
  return FSections.back().get();
}

TObjetMime* TObjetMime::GetSection(qsizetype AIndice) const {
  if (AIndice < 0 || AIndice >= GetNombreSections()) throw ERangeError(SIndiceSectionMime, {static_cast<int>(AIndice)});
  return FSections[static_cast<size_t>(AIndice)].get();
}

void TObjetMime::Vider() { FSections.clear(); }

QStringList TObjetMime::Replier(const QString& ALigne) {
  QStringList lignes;
  QString reste = ALigne;
  bool suite = false;
  for (qsizetype depuis = 0;;) {
    const qsizetype p = reste.indexOf(u"; "_qs, depuis);
    if (p < 0) break;
    if (p > 0 && EstBlancObjetMime(reste[p - 1])) {
      depuis = p + 1;
      continue;
    }
    lignes.append((suite ? u"\t"_qs : QString()) + reste.left(p + 1));
    reste = reste.mid(p + 2);
    suite = true;
    depuis = 0;
  }
  lignes.append((suite ? u"\t"_qs : QString()) + reste);
  return lignes;
}

QString TObjetMime::ReplierLongueur(const QString& ALigne) {
  QString resultat;
  QString reste = ALigne;
  for (;;) {
    // The most code units whose UTF-8 stays within the limit, a surrogate
    // pair kept whole.
    qsizetype limite = 0;
    for (qsizetype octets = 0; limite < reste.size();) {
      const char16_t u = reste[limite].unicode();
      const bool paire = QChar::isHighSurrogate(u) && limite + 1 < reste.size();
      const qsizetype n = u < 0x80 ? 1 : u < 0x800 ? 2 : paire ? 4 : 3;
      if (octets + n > kLongueurMaxLigneEntete) break;
      octets += n;
      limite += paire ? 2 : 1;
    }
    if (limite == reste.size()) break;
    // The last blank within the limit begins the next line; without one the
    // line is cut at the limit and the next begins with a blank of its own.
    qsizetype coupe = -1;
    for (qsizetype i = limite; i > 0; --i)
      if (EstBlancObjetMime(reste[i])) {
        coupe = i;
        break;
      }
    resultat += QStringView(reste).left(coupe > 0 ? coupe : limite);
    resultat += QString::fromUtf16(kCrLfObjetMime);
    reste = coupe > 0 ? reste.mid(coupe) : u' ' + reste.mid(limite);
  }
  return resultat + reste;
}

QString TObjetMime::EnChaine(const QStringList& AEntetesSupplementaires, bool AConteneur) const {
  QString texte;
  texte.reserve(TailleEstimee(AEntetesSupplementaires));
  Ecrire(texte, AEntetesSupplementaires, AConteneur);
  return texte;
}

qsizetype TObjetMime::TailleEstimee(const QStringList& AEntetesSupplementaires) const {
  // Folding and encoding lengthen headers: twice their length, and room
  // for the fixed lines.
  qsizetype taille = 256 + FContenu.size() + 2 * FSeparateur.size();
  for (const QStringList* liste : {&FEntetes, &AEntetesSupplementaires})
    for (const QString& entete : *liste) taille += 2 * entete.size() + 4;
  for (const auto& section : FSections) taille += FSeparateur.size() + 8 + section->TailleEstimee({});
  return taille;
}

void TObjetMime::Ecrire(QString& ATexte, const QStringList& AEntetesSupplementaires, bool AConteneur) const {
  if (FReduireSiUneSeuleSection && FSections.size() == 1) {
    FSections.front()->Ecrire(ATexte, AEntetesSupplementaires, AConteneur);
    return;
  }
  const QStringView crlf(kCrLfObjetMime);
  QStringList entetes;
  if (AConteneur) entetes.append(u"MIME-Version: 1.0"_qs);
  entetes += FEntetes;
  for (const QString& entete : AEntetesSupplementaires) {
    VerifierEntete(entete);
    entetes.append(entete);
  }
  for (const QString& entete : entetes)
    for (const QString& ligne : Replier(entete)) {
      ATexte += ReplierLongueur(TEncodageEnteteMime::EncoderEntete(ligne, false));
      ATexte += crlf;
    }
  if (FSections.empty()) {
    // The content is appended in place: a large attachment is never copied twice.
    ATexte += crlf;
    ATexte += ElaguerBlancsEtControles(FContenu);
    ATexte += crlf;
    return;
  }
  if (AConteneur) {
    ATexte += crlf;
    ATexte += u"This is a multi-part message in MIME format."_qs;
    ATexte += crlf;
  }
  for (const auto& section : FSections) {
    ATexte += crlf;
    ATexte += u"--"_qs + FSeparateur;
    ATexte += crlf;
    section->Ecrire(ATexte, {}, false);
  }
  ATexte += crlf;
  ATexte += u"--"_qs + FSeparateur + u"--"_qs;
  ATexte += crlf;
}

QString TObjetMime::EncoderEnBase64(QByteArrayView AContenu) { return OctetsEnBase64EnLignes(AContenu, 76); }

}  // namespace orvane
