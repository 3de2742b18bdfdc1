// The text forms of an SMTP conversation: how a reply line is read
// (continuation lines, the failure of an exchange), how a mail's content
// is made transparent for DATA, how an address goes into MAIL FROM and
// RCPT TO, and the visible form of what is sent and received in traces.
//
//   qsizetype tiret = -1;
//   if (EstLigneContinuation(u"250-PIPELINING\r\n"_qs, tiret)) ...   // tiret == 3
//   QByteArray contenu = ContenuTransparent(courrier.Donnees, false);  // ends with ".\r\n"
//
// Stateless; callable from any thread.
#pragma once

#include "foundation/base/textes_ressources.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace orvane {

OV_TEXTE_RESSOURCE(SEchecEchangeServeurMessagerie,
                   "Echec de l'échange avec le serveur de messagerie. Message du serveur :");
OV_TEXTE_RESSOURCE(SAdresseEmailIncorrecte, "Adresse e-mail incorrecte \"%s\"");
OV_TEXTE_RESSOURCE(SAdresseNonAsciiSansSmtpUtf8,
                   "Le serveur SMTP n'accepte pas les caractères accentués de l'adresse \"%s\".");

// A line holding a "-" whose text before its first "-" reads as an integer;
// tiret is then that "-"'s position.
bool EstLigneContinuation(const QString& ligne, qsizetype& tiret);
// The failure of an exchange: SEchecEchangeServeurMessagerie, CRLF, the server's text.
QString TexteEchecEchange(const QString& messageServeur);
// DATA's content as the bytes that go on the wire, block by block: every
// line end (CR LF, and a CR or an LF alone, which a relay could take for
// one) written CR LF, a "." that begins a line doubled, a last line
// without end ended, then ".\r\n"; the text in UTF-8 (AUtf8), else in
// ASCII with each code unit above 127 written "?". Only the line ends are
// looked at one by one: the text between them is converted and copied as
// one run, straight into the block. A block covers the next units of the
// text (a pair of surrogates kept whole); a line end or a leading dot at a
// block's edge is written as it would be inside one, so the blocks joined
// are the content whatever their size.
//
//   TContenuTransparent contenu(courrier.Donnees, smtpUtf8);
//   while (!contenu.Fini()) Ecrire(contenu.BlocSuivant());   // the last ends with ".\r\n"
//
// Not thread-safe; the text is shared, not copied.
class TContenuTransparent {
 public:
  // A block's code units: about 64 KB of bytes, which the allocator
  // reuses from one block to the next.
  static constexpr qsizetype kUnitesParBloc = 64 * 1024;

  TContenuTransparent(QString donnees, bool utf8);
  // The last block has been handed out.
  bool Fini() const { return FFini; }
  // The bytes of the next unites code units (one more to keep a pair of
  // surrogates whole); empty once Fini.
  QByteArray BlocSuivant(qsizetype unites = kUnitesParBloc);

 private:
  QString FDonnees;
  bool FUtf8;
  // Where the text not yet written begins.
  qsizetype FCopie = 0;
  // The start of the last line met, and whether its leading dot is still to be looked at.
  qsizetype FDebutLigne = 0;
  bool FPointAVoir = true;
  // The next CR and LF at or after the line's start (-1: to search again;
  // the text's size: none left).
  qsizetype FCr = -1;
  qsizetype FLf = -1;
  bool FFini = false;
};
// The whole content in one piece: its blocks joined.
QByteArray ContenuTransparent(const QString& donnees, bool utf8);
// The trace of a mail's content: ">> " and the visible form of its first
// kLongueurTraceContenu characters, then how many more left unseen.
inline constexpr qsizetype kLongueurTraceContenu = 2048;
OV_TEXTE_RESSOURCE(SSuiteContenuNonTracee, " [... %d caractères de plus]");
QString TraceContenu(const QString& donnees);
// CR as "<cr>", LF as "<lf>" and a line break, the final line break
// dropped; after prefixe, in the same buffer.
QString FormeVisible(const QString& texte, QStringView prefixe = {});
// An address in an envelope command: "<address>". With a character above
// 127 and a server that speaks SMTPUTF8 the address goes as it is (the
// command's SMTPUTF8 parameter is MAIL FROM's: DemandeSmtpUtf8); without
// SMTPUTF8 the domain (after the last "@") takes its IDNA ASCII form.
// Raises SAdresseEmailIncorrecte without "@", with a blank, a control
// character, "<" or ">" (which would end the address inside the command),
// or for a domain that has no IDNA form, and SAdresseNonAsciiSansSmtpUtf8
// for a non-ASCII local part when the server does not speak SMTPUTF8:
// another spelling of the local part would deliver elsewhere.
QString FormaterAdresseEnveloppe(const QString& adresse, bool smtpUtf8);
// The IDNA ASCII form of a domain (IDNA 2008 with the UTS #46 mapping:
// lower case, each label that needs it as "xn--" and its Punycode); empty
// when the domain has none.
QString DomaineIdnaEnAscii(const QString& domaine);
// Whether the text (an address, a message) holds a character above 127.
bool DemandeSmtpUtf8(const QString& adresse);

}  // namespace orvane
