#include "mail/smtp/lignes_smtp.h"

#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"

#include <idn2.h>

#include <QStringEncoder>
#include <QStringView>

#include <algorithm>
#include <utility>

namespace orvane {

bool EstLigneContinuation(const QString& ligne, qsizetype& tiret) {
  const qsizetype position = ligne.indexOf(u'-');
  if (position < 0) return false;
  bool entier = false;
  static_cast<void>(QStringView(ligne).left(position).toInt(&entier));
  if (!entier) return false;
  tiret = position;
  return true;
}

QString TexteEchecEchange(const QString& messageServeur) {
  return SEchecEchangeServeurMessagerie.Charger() + u"\r\n"_qs + messageServeur;
}

namespace {

// Writes a content's pieces into a buffer sized beforehand: the text's
// runs converted as blocks, the bytes it adds one by one.
class TEcritureContenu {
 public:
  explicit TEcritureContenu(bool utf8)
      : FEncodeur(QStringConverter::Utf8, QStringConverter::Flag::Stateless), FUtf8(utf8) {}
  // The most bytes that n code units take.
  qsizetype PlaceRequise(qsizetype n) const { return FUtf8 ? FEncodeur.requiredSpace(n) : n; }
  void Commencer(char* debut) { FPosition = debut; }
  void Texte(QStringView run) {
    if (run.isEmpty()) return;
    if (FUtf8) {
      FPosition = FEncodeur.appendToBuffer(FPosition, run);
      return;
    }
    // ASCII: each unit above 127 is "?"; a loop the compiler runs by vectors.
    const char16_t* const unites = run.utf16();
    const qsizetype n = run.size();
    for (qsizetype i = 0; i < n; ++i) FPosition[i] = unites[i] < 0x80 ? static_cast<char>(unites[i]) : '?';
    FPosition += n;
  }
  void Octet(char c) { *FPosition++ = c; }
  char* Position() const { return FPosition; }

 private:
  QStringEncoder FEncodeur;
  char* FPosition = nullptr;
  bool FUtf8;
};

}  // namespace

TContenuTransparent::TContenuTransparent(QString donnees, bool utf8) : FDonnees(std::move(donnees)), FUtf8(utf8) {}

QByteArray TContenuTransparent::BlocSuivant(qsizetype unites) {
  if (FFini) return {};
  const QStringView d(FDonnees);
  const qsizetype n = d.size();
  qsizetype fin = std::min(n, FCopie + std::max<qsizetype>(unites, 1));
  if (fin < n && d[fin - 1].isHighSurrogate() && d[fin].isLowSurrogate()) ++fin;
  QByteArray octets;
  TEcritureContenu ecriture(FUtf8);
  // Each unit adds at most one byte ("\r" before a lone LF, "\n" after a
  // lone CR, "." before a dot that begins a line), then the ends.
  octets.resize(ecriture.PlaceRequise(fin - FCopie) + (fin - FCopie) + 5);
  ecriture.Commencer(octets.data());
  const auto inserer = [&](qsizetype position, char c) {
    ecriture.Texte(d.sliced(FCopie, position - FCopie));
    ecriture.Octet(c);
    FCopie = position;
  };
  for (;;) {
    if (FPointAVoir) {
      // A line that begins past the block is looked at with the next one.
      if (FDebutLigne >= fin && FDebutLigne < n) break;
      if (FDebutLigne < n && d[FDebutLigne] == u'.') inserer(FDebutLigne, '.');
      FPointAVoir = false;
    }
    if (FCr >= 0 && FCr < FDebutLigne) FCr = -1;
    if (FLf >= 0 && FLf < FDebutLigne) FLf = -1;
    if (FCr < 0 && (FCr = d.indexOf(u'\r', FDebutLigne)) < 0) FCr = n;
    if (FLf < 0 && (FLf = d.indexOf(u'\n', FDebutLigne)) < 0) FLf = n;
    const qsizetype ligneFinie = std::min(FCr, FLf);
    if (ligneFinie >= fin) break;
    if (ligneFinie == FLf) {
      inserer(ligneFinie, '\r');
      FDebutLigne = ligneFinie + 1;
    } else if (ligneFinie + 1 < n && d[ligneFinie + 1] == u'\n') {
      FDebutLigne = ligneFinie + 2;
    } else {
      inserer(ligneFinie + 1, '\n');
      FDebutLigne = ligneFinie + 1;
    }
    FPointAVoir = true;
  }
  ecriture.Texte(d.sliced(FCopie, fin - FCopie));
  FCopie = fin;
  if (fin == n) {
    if (n > 0 && d[n - 1] != u'\r' && d[n - 1] != u'\n') {
      ecriture.Octet('\r');
      ecriture.Octet('\n');
    }
    for (const char c : {'.', '\r', '\n'}) ecriture.Octet(c);
    FFini = true;
  }
  octets.truncate(ecriture.Position() - octets.constData());
  return octets;
}

QByteArray ContenuTransparent(const QString& donnees, bool utf8) {
  TContenuTransparent contenu(donnees, utf8);
  QByteArray octets = contenu.BlocSuivant(donnees.size());
  while (!contenu.Fini()) octets += contenu.BlocSuivant(donnees.size());
  return octets;
}

QString TraceContenu(const QString& donnees) {
  if (donnees.size() <= kLongueurTraceContenu) return FormeVisible(donnees, u">> ");
  return FormeVisible(donnees.left(kLongueurTraceContenu), u">> ") +
         Format(SSuiteContenuNonTracee, {static_cast<long>(donnees.size() - kLongueurTraceContenu)});
}

QString FormeVisible(const QString& texte, QStringView prefixe) {
  // Sized once and copied by runs: a mail's content passes here whole.
  const qsizetype retours = texte.count(u'\r');
  const qsizetype sauts = texte.count(u'\n');
  QString visible;
  visible.reserve(prefixe.size() + texte.size() + 3 * retours + 5 * sauts);
  visible.append(prefixe);
  qsizetype debut = 0;
  for (qsizetype i = 0; i < texte.size(); ++i) {
    const QChar c = texte.at(i);
    if (c != u'\r' && c != u'\n') continue;
    visible.append(QStringView(texte).sliced(debut, i - debut));
    visible.append(c == u'\r' ? u"<cr>"_qs : u"<lf>\r\n"_qs);
    debut = i + 1;
  }
  visible.append(QStringView(texte).sliced(debut));
  if (visible.endsWith(u"\r\n"_qs)) visible.chop(2);
  return visible;
}

bool DemandeSmtpUtf8(const QString& adresse) { return !QtPrivate::isAscii(QStringView(adresse)); }

QString FormaterAdresseEnveloppe(const QString& adresse, bool smtpUtf8) {
  // A blank, a control or an angle bracket would end the address inside
  // the command and let the rest pass for parameters or commands.
  const bool horsAdresse = std::any_of(adresse.cbegin(), adresse.cend(), [](QChar c) {
    return c.unicode() <= u' ' || c.unicode() == 0x7F || c == u'<' || c == u'>';
  });
  if (horsAdresse || !adresse.contains(u'@')) throw Exception(SAdresseEmailIncorrecte, {adresse});
  if (!DemandeSmtpUtf8(adresse) || smtpUtf8) return u'<' + adresse + u'>';
  const qsizetype arobase = adresse.lastIndexOf(u'@');
  const QString local = adresse.left(arobase);
  if (DemandeSmtpUtf8(local)) throw Exception(SAdresseNonAsciiSansSmtpUtf8, {adresse});
  const QString domaine = DomaineIdnaEnAscii(adresse.mid(arobase + 1));
  if (domaine.isEmpty()) throw Exception(SAdresseEmailIncorrecte, {adresse});
  return u'<' + local + u'@' + domaine + u'>';
}

QString DomaineIdnaEnAscii(const QString& domaine) {
  char* ascii = nullptr;
  const int code = idn2_to_ascii_8z(domaine.toUtf8().constData(), &ascii, IDN2_NONTRANSITIONAL | IDN2_NFC_INPUT);
  QString resultat;
  if (code == IDN2_OK && ascii) resultat = QString::fromLatin1(ascii);
  idn2_free(ascii);
  return resultat;
}

}  // namespace orvane
