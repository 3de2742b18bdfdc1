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

constexpr QStringView kCodageTransfert = u"Content-Transfer-Encoding:";

// A line of the text (cut at every CR and LF) passes the limit in UTF-8 octets.
bool AvecLigneTropLongue(QStringView texte, qsizetype limite) {
  qsizetype octets = 0;
  for (qsizetype i = 0; i < texte.size(); ++i) {
    const char16_t u = texte[i].unicode();
    if (u == u'\r' || u == u'\n') {
      octets = 0;
      continue;
    }
    if (QChar::isHighSurrogate(u) && i + 1 < texte.size() && texte[i + 1].isLowSurrogate()) {
      octets += 4;
      ++i;
    } else {
      octets += u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
    }
    if (octets > limite) return true;
  }
  return false;
}

// The content is written as it is: no transfer encoding, 7bit or 8bit.
bool CodageIdentite(const QStringList& entetes) {
  for (const QString& entete : entetes) {
    if (!entete.startsWith(kCodageTransfert, Qt::CaseInsensitive)) continue;
    const QStringView codage = QStringView(entete).sliced(kCodageTransfert.size()).trimmed();
    return codage.compare(u"7bit", Qt::CaseInsensitive) == 0 || codage.compare(u"8bit", Qt::CaseInsensitive) == 0;
  }
  return true;
}

// The headers with quoted-printable as the transfer encoding, in place of
// the one given or after the content type.
QStringList EntetesQuotedPrintable(const QStringList& entetes) {
  const QString ligne = kCodageTransfert.toString() + u" quoted-printable"_qs;
  QStringList resultat = entetes;
  for (QString& entete : resultat)
    if (entete.startsWith(kCodageTransfert, Qt::CaseInsensitive)) {
      entete = ligne;
      return resultat;
    }
  resultat.insert(resultat.isEmpty() ? 0 : 1, ligne);
  return resultat;
}

}  // namespace

TObjetMime::TObjetMime(const QString& typeMedia, const QString& codage) {
  AjouterEntete(u"Content-Type: "_qs + typeMedia);
  if (!codage.isEmpty()) AjouterEntete(u"Content-Transfer-Encoding: "_qs + codage);
}

TObjetMime::~TObjetMime() = default;

void TObjetMime::VerifierEntete(const QString& valeur) {
  if (valeur.contains(u'\r') || valeur.contains(u'\n')) throw Exception(SEnteteMimeAvecSautDeLigne);
}

void TObjetMime::AjouterEntete(const QString& entete) {
  VerifierEntete(entete);
  FEntetes.append(entete);
}

TObjetMime* TObjetMime::AjouterSection(const QString& typeMedia, const QString& codage) {
  FSections.push_back(std::make_unique<TObjetMime>(typeMedia, codage));
  return FSections.back().get();
}

TObjetMime* TObjetMime::GetSection(qsizetype indice) const {
  if (indice < 0 || indice >= GetNombreSections()) throw ERangeError(SIndiceSectionMime, {static_cast<int>(indice)});
  return FSections[static_cast<size_t>(indice)].get();
}

void TObjetMime::Vider() { FSections.clear(); }

QStringList TObjetMime::Replier(const QString& ligne) {
  QStringList lignes;
  QString reste = ligne;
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

QString TObjetMime::ReplierLongueur(const QString& ligne) {
  QString resultat;
  QString reste = ligne;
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

QString TObjetMime::EnChaine(const QStringList& entetesSupplementaires, bool conteneur) const {
  QString texte;
  texte.reserve(TailleEstimee(entetesSupplementaires));
  Ecrire(texte, entetesSupplementaires, conteneur);
  return texte;
}

qsizetype TObjetMime::TailleEstimee(const QStringList& entetesSupplementaires) const {
  // Folding and encoding lengthen headers: twice their length, and room
  // for the fixed lines.
  qsizetype taille = 256 + FContenu.size() + 2 * FSeparateur.size();
  for (const QStringList* liste : {&FEntetes, &entetesSupplementaires})
    for (const QString& entete : *liste) taille += 2 * entete.size() + 4;
  for (const auto& section : FSections) taille += FSeparateur.size() + 8 + section->TailleEstimee({});
  return taille;
}

void TObjetMime::Ecrire(QString& texte, const QStringList& entetesSupplementaires, bool conteneur) const {
  if (FReduireSiUneSeuleSection && FSections.size() == 1) {
    FSections.front()->Ecrire(texte, entetesSupplementaires, conteneur);
    return;
  }
  const QStringView crlf(kCrLfObjetMime);
  const QStringView contenu = ElaguerBlancsEtControles(FContenu);
  // SMTP takes no line past 998 octets: a content written as it is that
  // holds one goes quoted-printable.
  const bool quotedPrintable =
      FSections.empty() && AvecLigneTropLongue(contenu, kLongueurMaxLigneContenu) && CodageIdentite(FEntetes);
  QStringList entetes;
  if (conteneur) entetes.append(u"MIME-Version: 1.0"_qs);
  entetes += quotedPrintable ? EntetesQuotedPrintable(FEntetes) : FEntetes;
  for (const QString& entete : entetesSupplementaires) {
    VerifierEntete(entete);
    entetes.append(entete);
  }
  for (const QString& entete : entetes)
    for (const QString& ligne : Replier(entete)) {
      texte += ReplierLongueur(TEncodageEnteteMime::EncoderEntete(ligne, false));
      texte += crlf;
    }
  if (FSections.empty()) {
    // The content is appended in place: a large attachment is never copied twice.
    texte += crlf;
    if (quotedPrintable)
      texte += EncoderEnQuotedPrintable(contenu);
    else
      texte += contenu;
    texte += crlf;
    return;
  }
  if (conteneur) {
    texte += crlf;
    texte += u"This is a multi-part message in MIME format."_qs;
    texte += crlf;
  }
  for (const auto& section : FSections) {
    texte += crlf;
    texte += u"--"_qs + FSeparateur;
    texte += crlf;
    section->Ecrire(texte, {}, false);
  }
  texte += crlf;
  texte += u"--"_qs + FSeparateur + u"--"_qs;
  texte += crlf;
}

QString TObjetMime::EncoderEnBase64(QByteArrayView contenu) { return OctetsEnBase64EnLignes(contenu, 76); }

QString TObjetMime::EncoderEnQuotedPrintable(QStringView texte) {
  static constexpr char kHexa[] = "0123456789ABCDEF";
  const QByteArray octets = texte.toUtf8();
  const qsizetype n = octets.size();
  QString resultat;
  resultat.reserve(n + n / 2 + 16);
  qsizetype longueurLigne = 0;
  for (qsizetype i = 0; i < n; ++i) {
    const auto o = static_cast<unsigned char>(octets[i]);
    if (o == '\r' || o == '\n') {
      if (o == '\r' && i + 1 < n && octets[i + 1] == '\n') ++i;
      resultat += QStringView(kCrLfObjetMime);
      longueurLigne = 0;
      continue;
    }
    // A blank at a line's end would be dropped on the way: encoded there.
    const bool finLigne = i + 1 == n || octets[i + 1] == '\r' || octets[i + 1] == '\n';
    const bool tel = (o > ' ' && o < 127 && o != '=') || ((o == ' ' || o == '\t') && !finLigne);
    const qsizetype longueur = tel ? 1 : 3;
    // A soft break ("=" at the line's end) keeps each line within the limit.
    if (longueurLigne + longueur > kLongueurMaxLigneQuotedPrintable - 1) {
      resultat += u"=\r\n"_qs;
      longueurLigne = 0;
    }
    if (tel) {
      resultat += QChar(o);
    } else {
      resultat += u'=';
      resultat += QChar(kHexa[o >> 4]);
      resultat += QChar(kHexa[o & 15]);
    }
    longueurLigne += longueur;
  }
  return resultat;
}

}  // namespace orvane
