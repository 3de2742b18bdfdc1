/*
 * Holds the outcome of a sending done through the server as two counters and a set of failed
 * recipients, and words it for the reader. Both result classes share the same helpers for the text
 * and for the binary form, and differ in the table of sentences they pass. The mail result also
 * has a short HTML summary and an XML form, whose writer and reader must agree on element names
 * and on how recipients are encoded.
 */
#include "mail/envoi/resultat_envoi_mail_serveur.h"

#include "contrats/descriptions_login_mot_de_passe.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "foundation/values/texte_en_entier.h"
#include "serialisation/metadata/formateur.h"

#include <QStringList>

namespace orvane {

namespace {

// The texts of one kind of summary; the texts of failures without success
// are shared by both kinds.
struct TypeTextesResume {
  // The members are references, so a table must name text resources that live at least as long as
  // it does. The letters beside them give the values each text expects, in order: n sent, e
  // failed, t total.
  const TexteRessource& unEnvoye;
  const TexteRessource& plusieursEnvoyes;     // (t)
  const TexteRessource& unSurEnvoye;          // (t)
  const TexteRessource& plusieursSurEnvoyes;  // (n, t)
  const TexteRessource& plusieursNonEnvoyes;  // (e, t)
};

const TypeTextesResume kTextesServeur{SUnEMailEnvoyeAuServeur, SEMailsEnvoyesAuServeur, SUnEMailSurEnvoyeAuServeur,
                                      SEMailsSurEnvoyesAuServeur, SEMailsSurNonEnvoyes};
const TypeTextesResume kTextesCourrier{SUnEMailEnvoye, SEMailsEnvoyes, SUnEMailSurEnvoye, SEMailsSurEnvoyes,
                                       SCertainsEMailsNonEnvoyes};

// The cases go from nothing at all, to all sent, to none sent, to a mixture, and each test relies
// on the earlier ones having returned. With n = 3 and e = 1, t is 4: the first line receives (3,
// 4) and the second, in its singular form, receives 4 alone.
QString Resume(const TypeTextesResume& textes, int32_t n, int32_t e) {
  const int32_t t = n + e;
  if (t == 0) return SAucunEMailEnvoye.Charger();
  if (e == 0) return t == 1 ? textes.unEnvoye.Charger() : Format(textes.plusieursEnvoyes, {t});
  if (n == 0) return t == 1 ? SEMailNonEnvoye.Charger() : Format(SAucunEMailEnvoyeSur, {t});
  const QString succes = n == 1 ? Format(textes.unSurEnvoye, {t}) : Format(textes.plusieursSurEnvoyes, {n, t});
  const QString echecs = e == 1 ? Format(SUnEMailSurNonEnvoye, {t}) : Format(textes.plusieursNonEnvoyes, {e, t});
  return succes + u"\r\n"_qs + echecs;
}

// The summary, then the recipients when some mail failed.
QString Texte(const TypeTextesResume& textes, int32_t n, int32_t e, const TypeEnsemble<QString>& destinataires) {
  QString texte = Resume(textes, n, e);
  // Without a failure the recipients are left out, even if the set holds some.
  if (n + e == 0 || e == 0) return texte;
  if (destinataires.Count() == 1) return texte + u"\r\n"_qs + Format(SDestinataireConcerneEnvoi, {destinataires[0]});
  texte += u"\r\n"_qs + SDestinatairesConcernesEnvoi.Charger();
  for (const QString& d : destinataires) texte += u"\r\n\t"_qs + d;
  return texte;
}

// The order is successes, failures, number of recipients, then the recipients. LireComptes reads
// exactly this sequence, so a change here must be made there too, and data already written in the
// old layout would no longer be read correctly.
void EcrireComptes(IFormatter* formateur, int32_t n, int32_t e, const TypeEnsemble<QString>& destinataires) {
  formateur->EcrireInteger(n);
  formateur->EcrireInteger(e);
  formateur->EcrireInteger(destinataires.Count());
  for (const QString& d : destinataires) formateur->EcrireChaine(d);
}

// No room is made from the count: a count larger than the data fails at
// the first string missing.
void LireComptes(IFormatter* formateur, int32_t& n, int32_t& e, TypeEnsemble<QString>& destinataires) {
  n = formateur->LireInteger();
  e = formateur->LireInteger();
  const int32_t nombre = formateur->LireInteger();
  // Recipients are added to those already in the set, which is not emptied first. A count of zero
  // or less reads no string.
  for (int32_t i = 0; i < nombre; ++i) destinataires.Add(formateur->LireChaine());
}

// An empty text creates no text node, which leaves a bare element. The new element is returned so
// that the caller can attach children to it, as is done for the lists of recipients and errors.
TNoeudDom AjouterElement(const TNoeudDom& parent, const QString& nom, const QString& texte = QString()) {
  const TDocumentDom document = parent.documentDuNoeud();
  const TNoeudDom element = parent.appendChild(document.createElement(nom));
  if (!texte.isEmpty()) element.appendChild(document.createTextNode(texte));
  return element;
}

// The child elements of a node.
std::vector<TNoeudDom> Elements(const TNoeudDom& noeud) {
  std::vector<TNoeudDom> elements;
  // Text nodes, such as the line breaks and indentation of a formatted document, are skipped here
  // so that readers see elements alone.
  for (const TNoeudDom& fils : noeud.childNodes())
    if (fils.nodeType() == TTypeNoeudDom::Element) elements.push_back(fils);
  return elements;
}

}  // namespace

QString TResultatEnvoiMailServeur::GetTexte() { return Texte(kTextesServeur, NbSucces, NbEchec, Destinataires); }

void TResultatEnvoiMailServeur::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  // The inherited part is written before the counts, and Deserialiser reads in the same order;
  // swapping them on one side would shift every value that follows.
  TResultat::Serialiser(formateur, format);
  EcrireComptes(formateur, NbSucces, NbEchec, Destinataires);
}

void TResultatEnvoiMailServeur::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TResultat::Deserialiser(formateur, format);
  LireComptes(formateur, NbSucces, NbEchec, Destinataires);
}

QString TResultatEnvoiCourrier::GetTexte() { return Texte(kTextesCourrier, NbSucces, NbEchec, Destinataires); }

QString TResultatEnvoiCourrier::TexteResume() { return Resume(kTextesCourrier, NbSucces, NbEchec); }

QString TResultatEnvoiCourrier::TexteEvenement() { return TexteCompletResultat(this); }

QString TResultatEnvoiCourrier::ResumeHtml() {
  const int32_t t = NbSucces + NbEchec;
  // When nothing was sent or failed, the title and colour are left empty and the text alone says
  // so.
  if (t == 0) return Format(SResumeHtmlEnvoi, {QString(), QString(), SAucunEMailEnvoye.Charger()});
  if (NbEchec == 0) return Format(SResumeHtmlEnvoi, {SEnvoiTermine.Charger(), u"#000000"_qs, TexteResume()});
  // A partial failure shows just the failure line, without the successes: 3 sent and 2 failed give
  // the values (2, 5). When all failed, TexteResume already yields a single line that fits.
  const QString texte = NbSucces > 0 ? Format(SCertainsEMailsNonEnvoyes, {NbEchec, t}) : TexteResume();
  return Format(SResumeHtmlEnvoi, {SEnvoiEchoue.Charger(), u"#FF0000"_qs, texte});
}

void TResultatEnvoiCourrier::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TResultat::Serialiser(formateur, format);
  EcrireComptes(formateur, NbSucces, NbEchec, Destinataires);
}

void TResultatEnvoiCourrier::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TResultat::Deserialiser(formateur, format);
  LireComptes(formateur, NbSucces, NbEchec, Destinataires);
}

// The user goes into attributes, the counts and lists into child elements. The two list elements
// are created even when they have nothing to hold.
void TResultatEnvoiCourrier::SerialiserDansNoeud(const TNoeudDom& element) {
  element.setAttribute(u"genreUtilisateur"_qs, QString::number(GenreUtilisateur));
  element.setAttribute(u"identUtilisateur"_qs, QString::number(IdentUtilisateur));
  AjouterElement(element, u"NbSucces"_qs, QString::number(NbSucces));
  AjouterElement(element, u"NbEchec"_qs, QString::number(NbEchec));
  const TNoeudDom destinataires = AjouterElement(element, u"Destinataires"_qs);
  // Recipients are written in the encoded form of TypeLoginChiffre, not as plain text;
  // DeserialiserDepuisNoeud decodes them with CreateHexa and EnClair, so both ends must change
  // together.
  for (const QString& d : Destinataires)
    AjouterElement(destinataires, u"Destinataire"_qs, TypeLoginChiffre::Create(d).EnChaine());
  const TNoeudDom erreurs = AjouterElement(element, u"Erreurs"_qs);
  // Only the text of each direct sub-result is kept. Its class is not written, so on reading it
  // comes back as a TErreur.
  for (const IPtr<IResultat>& r : GetResultats()) {
    const QString texte = r->GetTexte();
    if (!texte.isEmpty()) AjouterElement(erreurs, u"Erreur"_qs, texte);
  }
}

void TResultatEnvoiCourrier::DeserialiserDepuisNoeud(const TNoeudDom& element) {
  GenreUtilisateur = static_cast<uint8_t>(TexteEnEntier32(element.getAttribute(u"genreUtilisateur"_qs)));
  IdentUtilisateur = TexteEnEntier32(element.getAttribute(u"identUtilisateur"_qs));
  // Children are recognised by name, in whatever order they come, and unknown ones are ignored. A
  // count whose element is absent keeps the value the object already had.
  for (const TNoeudDom& fils : Elements(element)) {
    const QString nom = fils.nodeName();
    if (nom == u"NbSucces"_qs) {
      NbSucces = TexteEnEntier32(fils.firstChild().text());
    } else if (nom == u"NbEchec"_qs) {
      NbEchec = TexteEnEntier32(fils.firstChild().text());
    } else if (nom == u"Destinataires"_qs) {
      for (const TNoeudDom& d : Elements(fils))
        if (d.nodeName() == u"Destinataire"_qs) Destinataires.Add(TypeLoginChiffre::CreateHexa(d.text()).EnClair());
    } else if (nom == u"Erreurs"_qs) {
      for (const TNoeudDom& e : Elements(fils)) {
        if (e.nodeName() != u"Erreur"_qs) continue;
        // The try block sits inside the loop so that one failing error element does not stop the
        // reading of the next ones.
        try {
          const QString texte = e.text();
          if (!texte.isEmpty()) AjouterResultat(IPtr<IResultat>(Creer<TErreur>(texte)).get());
        } catch (const Exception&) {
          // An unreadable error is left out.
        }
      }
    }
  }
}

bool TResultatEnvoiCourrier::GetInterface(const TGUID& iid, void** objet) {
  // The journal event and XML interfaces are answered through the IEvenementEnvoiCourrier base,
  // hence the cast; the inherited interfaces come last.
  return RepondreInterfaces<IResultatEnvoiCourrierServeur>(this, iid, objet) ||
         RepondreInterfaces<IEvenementEnvoiCourrier, IEvenementJournal, IFSSerialisableXml>(
             static_cast<IEvenementEnvoiCourrier*>(this), iid, objet) ||
         TResultat::GetInterface(iid, objet);
}

void DeclarerResultatsEnvoiMailServeur() {
  TResultatEnvoiMailServeur::DeclarerMetaInfoClasse();
  TResultatEnvoiCourrier::DeclarerMetaInfoClasse();
}

}  // namespace orvane
