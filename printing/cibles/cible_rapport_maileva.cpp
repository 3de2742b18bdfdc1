/*
 * Prepares a batch of letters for the postal-mail service and later describes them as XML. Lancer
 * drives the batch: PreparerPlis sorts the report's documents into accepted letters, each with its
 * PDF held in memory, and refusals kept by reason; the user then confirms and Envoyer takes over.
 * GenererFichiersXML works afterwards on the letters Lancer left behind, so they stay in memory
 * after a successful Lancer and are dropped on its other exits. The refusals outlive an abandoned
 * batch and are cleared when the next one starts.
 */
#include "printing/cibles/cible_rapport_maileva.h"

#include "application/messages/message_simple.h"
#include "foundation/base/format.h"
#include "foundation/text/comparaisons.h"
#include "foundation/text/texte_html.h"
#include "printing/mise_en_page/exceptions_impression.h"
#include "serialisation/xml/exception_dom.h"
#include "serialisation/xml/utilitaires_xml.h"

#include <QBuffer>

#include <algorithm>
#include <array>
#include <optional>

namespace orvane::impression {

namespace {

// The countries the postage covers, in the order they are tried.
const std::array<const TexteRessource*, 9> kPaysAcceptes = {&SPaysFrance,     &SPaysAndorre,         &SPaysMonaco,
                                                            &SPaysGuadeloupe, &SPaysGuyaneFrancaise, &SPaysGuyane,
                                                            &SPaysReunion,    &SPaysMartinique,      &SPaysMayotte};

// " " and the escaped field, or nothing for an empty field.
QString Partie(const QString& champ) { return champ.isEmpty() ? QString() : u' ' + EchapperHTML(champ); }

// "-", the title, surname and first name of a recipient.
QString LigneDestinataire(const TypeDestinataireMaileva& champs) {
  // Partie already puts a space before a field, so two spaces meet here: surname DUPONT and first
  // name Anne without a title give "-  DUPONT  Anne". HTML shows a run of spaces as one, so the
  // gap left by an empty field does not appear either.
  return u'-' + Partie(champs.Civ) + u' ' + Partie(champs.Nom) + u' ' + Partie(champs.Prenom);
}

}  // namespace

// The options are created here because GetOptionsPDF dereferences the pointer without testing it;
// a derived class that replaces them must keep it non-null.
TCibleRapportMailEva::TCibleRapportMailEva(IContexteRapport* rapport)
    : TCibleRapportPDF(rapport), FOptionsPDF(std::make_unique<TOptionsCiblePDF>()) {}

TCibleRapportMailEva::~TCibleRapportMailEva() = default;

bool TCibleRapportMailEva::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<ICibleMaileva>(this, iid, objet) || TCibleRapportPDF::GetInterface(iid, objet);
}

// A position outside the accepted letters throws std::out_of_range; a negative one becomes a huge
// size_t and is caught by the same check.
int32_t TCibleRapportMailEva::GetGenreIndividu(int32_t position) const {
  return FDestinatairesEnvoyes.at(static_cast<size_t>(position)).GenreIndividu;
}

uint32_t TCibleRapportMailEva::GetNumeroRessource(int32_t position) const {
  return FDestinatairesEnvoyes.at(static_cast<size_t>(position)).NumeroRessource;
}

// A null service counts as unavailable and is tested before its state is asked for.
bool TCibleRapportMailEva::ServiceDisponible() {
  IPtr<IServiceMaileva> service;
  GetServiceMaileva(service);
  return service && service->EtatService() == 0;
}

// The names are loaded from the text resources at each call and compared one by one until one
// matches: "Réunion" or "reunion" is accepted as RÉUNION, while BELGIQUE goes through the whole
// list and is refused.
bool TCibleRapportMailEva::AccepterDestinataire(const TypeDestinataireImpressionCourrier& destinataire,
                                                TypeRefusEnvoiVersMaileva& motif) const {
  motif = REM_AUCUN;
  const QString& pays = destinataire.ChampsMaileva.Pays;
  if (pays.isEmpty()) return true;
  for (const TexteRessource* accepte : kPaysAcceptes)
    if (ComparerChainesSansCasseNiAccents(pays, accepte->Charger()) == 0) return true;
  motif = REM_PAYS_HORS_AFFRANCHISSEMENT;
  return false;
}

// The reason's list is created on its first refusal. Equal recipients are not merged, so
// NombreRefus counts letters, not people.
void TCibleRapportMailEva::AjouterRefus(const TypeDestinataireImpressionCourrier& destinataire,
                                        TypeRefusEnvoiVersMaileva motif) {
  FDestinatairesRefuses[motif].push_back(destinataire);
}

// Both output arguments keep their former values when nothing is found.
bool TCibleRapportMailEva::EstRefuse(const TypeDestinataireImpressionCourrier& destinataire,
                                     TypeRefusEnvoiVersMaileva& motifParam,
                                     TypeDestinataireImpressionCourrier& refuseParam) const {
  bool trouve = false;
  for (const auto& [motif, refuses] : FDestinatairesRefuses) {
    for (const auto& refuse : refuses) {
      if (!refuse.Equals(destinataire)) continue;
      motifParam = motif;
      refuseParam = refuse;
      trouve = true;
      // Leaves only the inner loop: the first match counts within one reason, but the later
      // reasons are still searched and overwrite the result.
      break;
    }
  }
  return trouve;
}

int32_t TCibleRapportMailEva::NombreRefus() const {
  size_t total = 0;
  for (const auto& [motif, refuses] : FDestinatairesRefuses) total += refuses.size();
  return static_cast<int32_t>(total);
}

TypeTableauDestinataires TCibleRapportMailEva::GetRefusParMotif(TypeRefusEnvoiVersMaileva motif) const {
  // Uses find because operator[] would insert an empty list for an unknown reason, which a const
  // method cannot do.
  const auto it = FDestinatairesRefuses.find(motif);
  return it == FDestinatairesRefuses.end() ? TypeTableauDestinataires() : it->second;
}

// Counts accepted letters only, since refused ones never enter FDestinatairesEnvoyes;
// NombrePaysage does the same.
int32_t TCibleRapportMailEva::NombreAvecPageDeGarde() const {
  return static_cast<int32_t>(std::count_if(FDestinatairesEnvoyes.begin(), FDestinatairesEnvoyes.end(),
                                            [](const auto& d) { return d.ChampsMaileva.AjoutPageDeGarde; }));
}

int32_t TCibleRapportMailEva::NombrePaysage() const {
  return static_cast<int32_t>(std::count_if(FDestinatairesEnvoyes.begin(), FDestinatairesEnvoyes.end(),
                                            [](const auto& d) { return d.ChampsMaileva.FormatPaysage; }));
}

QString TCibleRapportMailEva::TexteRefus() const {
  const int32_t nombre = NombreRefus();
  if (nombre == 0) return {};
  QString texte = nombre == 1 ? SMailevaUnRefus.Charger() : Format(SMailevaRefus, {nombre});
  texte += u"<br />"_qs;
  // The count above covers all reasons but only this one is listed, so a new reason needs its own
  // block here to be shown.
  const TypeTableauDestinataires pays = GetRefusParMotif(REM_PAYS_HORS_AFFRANCHISSEMENT);
  if (!pays.empty()) texte += SMailevaPaysHorsAffranchissement.Charger() + u"<br />"_qs;
  for (const auto& refuse : pays)
    texte +=
        LigneDestinataire(refuse.ChampsMaileva) + u" ("_qs + EchapperHTML(refuse.ChampsMaileva.Pays) + u")<br />"_qs;
  return texte;
}

QString TCibleRapportMailEva::TexteDejaEnvoyes(const TypeTableauDestinataires& destinataires) {
  if (destinataires.empty()) return {};
  const auto nombre = static_cast<int32_t>(destinataires.size());
  QString texte = nombre == 1 ? SMailevaUnDejaEnvoye.Charger() : Format(SMailevaDejaEnvoyes, {nombre});
  texte += u"<br />"_qs;
  // Sorts a copy, leaving the caller's order alone.
  TypeTableauDestinataires tries = destinataires;
  const auto compare = [](const QString& a, const QString& b) {
    int32_t r = 0;
    ComparerChainesSansCasse(a, b, r);
    return r;
  };
  // The first name decides only between equal surnames: "Dupont" and "DUPONT" tie, so Anne comes
  // before Paul. Complete ties keep their incoming order because the sort is stable.
  std::stable_sort(tries.begin(), tries.end(), [&compare](const auto& a, const auto& b) {
    const int32_t nom = compare(a.ChampsMaileva.Nom, b.ChampsMaileva.Nom);
    return nom != 0 ? nom < 0 : compare(a.ChampsMaileva.Prenom, b.ChampsMaileva.Prenom) < 0;
  });
  for (const auto& destinataire : tries) texte += LigneDestinataire(destinataire.ChampsMaileva) + u"<br />"_qs;
  return texte;
}

QByteArray TCibleRapportMailEva::EcrireXMLCourrier(const TypeDestinataireMaileva& champs, const QString& identifiant,
                                                   int32_t numeroLettre, const QString& nomLettre,
                                                   const QString& utilisateur, const QByteArray& pdfBase64,
                                                   const QDateTime& moment) {
  TDocumentDom document = TXMLUtils::NouveauDocumentAvecRacine(u"ObjMaileva"_qs);
  const TNoeudDom racine = document.documentElement();
  VerifierDom(racine.setAttribute(u"Version"_qs, u"1.0"_qs));
  VerifierDom(racine.setAttribute(u"IDPliProduit"_qs, identifiant));
  VerifierDom(racine.setAttribute(u"IDLettreEnvoyee"_qs, QString::number(numeroLettre)));
  VerifierDom(racine.setAttribute(u"NomLettre"_qs, nomLettre));
  // Milliseconds follow a colon, not a point: 14:07:09 and 42 ms ends in "14:07:09:042".
  VerifierDom(racine.setAttribute(u"DateTimeEnvoi"_qs, moment.toString(u"dd/MM/yyyy hh:mm:ss:zzz"_qs)));
  VerifierDom(racine.setAttribute(u"Utilisateur"_qs, utilisateur));
  champs.SaveToXMLNode(TXMLUtils::AjouterNoeudFils(racine, u"Destinataire"_qs));
  // Base64 is plain ASCII, so the Latin-1 conversion maps each byte to one character without loss.
  TXMLUtils::AjouterNoeudTexte(racine, u"PDF"_qs, QString::fromLatin1(pdfBase64));
  // Declared before the buffer, which keeps a pointer to it and writes straight into it.
  QByteArray octets;
  QBuffer flux(&octets);
  flux.open(QIODevice::WriteOnly);
  TXMLUtils::SauverDocument(document, flux, false);
  return octets;
}

// Handles one document at a time: completes its recipient's postal fields, accepts or refuses it,
// then renders the PDF of an accepted one. A false return may leave letters already prepared in
// the lists, which the caller must drop with AbandonnerLot.
bool TCibleRapportMailEva::PreparerPlis(int32_t& pagesRefusees) {
  QByteArray flux;
  for (const auto& document : FDocuments.Items()) {
    // Stays default-constructed for a document without a recipient, which still goes through the
    // steps below.
    TypeDestinataireImpressionCourrier destinataire;
    if (!document->Destinataires().empty() && document->Destinataires().front())
      destinataire = *document->Destinataires().front();
    try {
      destinataire.ChampsMaileva =
          FRapport->GetChampsIndividuMaileva(destinataire, FRapport->Options()._CategorieImpression(), true);
    } catch (const EExceptionImpression&) {
      return false;
    }
    TypeDestinataireMaileva& champs = destinataire.ChampsMaileva;
    // The settings are copied after the call above because its result replaces the whole
    // ChampsMaileva and would erase them.
    champs.EnCouleur = EnCouleur;
    champs.RectoVerso = RectoVerso;
    champs.PND = PND;
    champs.Affranchissement = Affranchissement;
    champs.AjusterAffranchissement = AjusterAffranchissement;
    champs.AvecReduction = false;
    const int32_t pages = document->Pages().Count();
    // The first page decides for the whole letter; the count is tested first so that an empty
    // document never asks for page 0.
    champs.FormatPaysage = pages > 0 && document->Pages().Page(0).FOrientation == poLandscape;
    champs.AjoutPageDeGarde = !document->AvecCadreAdresse();
    // A letter without an address frame gets one more page: 3 pages become 4 with the cover page.
    champs.NombrePages = static_cast<uint32_t>(pages + (champs.AjoutPageDeGarde ? 1 : 0));

    TypeRefusEnvoiVersMaileva motif = REM_AUCUN;
    if (!AccepterDestinataire(destinataire, motif)) {
      AjouterRefus(destinataire, motif);
      // Adds the document's own pages, without the cover page, because TexteConfirmation subtracts
      // this total from the report's page number.
      pagesRefusees += pages;
      continue;
    }
    FDestinatairesEnvoyes.push_back(destinataire);
    // The same buffer serves all the letters and must be emptied between them; toBase64 returns
    // separate bytes, so the stored letters are not affected.
    flux.clear();
    FExport->SetFilename(QString());
    GenererDocument(document.get(), &flux, true);
    FPDFParDestinataire.push_back({document.get(), destinataire, flux.toBase64()});
  }
  return true;
}

// Needs the refusals and accepted letters that PreparerPlis leaves. With a last page of 12 and 3
// refused pages it announces 9; the singular text is used below 2. The result is HTML and must be
// shown with the HTML option.
QString TCibleRapportMailEva::TexteConfirmation(int32_t pagesRefusees) {
  const int32_t pages = FRapport->NumeroDernierePage() - pagesRefusees;
  const QString affranchissement = LibelleAffranchissement(Affranchissement);
  QString texte =
      pages < 2 ? Format(SMailevaUnePage, {affranchissement}) : Format(SMailevaPages, {pages, affranchissement});
  texte += u"<br />"_qs;
  if (NombrePaysage() > 0 || NombreAvecPageDeGarde() > 0) texte += SMailevaPagesPorteAdresse.Charger();
  if (NombreRefus() > 0) texte += u"<br />"_qs + TexteRefus() + u"<br />"_qs;
  TypeTableauDestinataires dejaEnvoyes;
  GetDestinatairesDejaEnvoyes(dejaEnvoyes);
  if (!dejaEnvoyes.empty()) texte += u"<br />"_qs + TexteDejaEnvoyes(dejaEnvoyes) + u"<br />"_qs;
  return texte + u' ' + SMailevaConfirmezEnvoi.Charger();
}

// Leaves the refusals in place: Lancer still builds TexteRefus from them after calling this.
void TCibleRapportMailEva::AbandonnerLot() {
  FPDFParDestinataire.clear();
  FDestinatairesEnvoyes.clear();
}

// Each exit after the preparation either keeps the whole batch, when Envoyer succeeds, or empties
// both letter lists.
bool TCibleRapportMailEva::Lancer() {
  // A report that is not archived is a failure, but it is only noted here: an unavailable service
  // still ends the call without a message, and the letters are prepared before the failure is
  // announced.
  bool erreur = !FRapport->EstImpressionArchivee();
  ViderRefus();
  EnvoiSilencieux();
  if (!ServiceDisponible()) return false;

  FRapport->ValiderGenerationPage();
  InitialiserExport(false);
  FPDFParDestinataire.clear();
  FDestinatairesEnvoyes.clear();
  int32_t pagesRefusees = 0;
  try {
    FRapport->InitProgression(static_cast<uint32_t>(std::max(FDocuments.NombrePagesTotal(), 0)));
    FRapport->TitreInfoProgression(SMailevaCreationFichiers.Charger() + u" ..."_qs);
    if (!PreparerPlis(pagesRefusees)) erreur = true;
  } catch (...) {
    // The exporter and the partial batch are released before the exception goes on, since the
    // normal cleanup below is skipped.
    LibererExport();
    AbandonnerLot();
    throw;
  }
  LibererExport();

  if (erreur) {
    AbandonnerLot();
    FRapport->MasquerProgression();
    AfficherInformation(SMailevaVerifiezAdresses.Charger(), SMailevaEnvoiEchoue.Charger());
    return false;
  }
  // Reached when every document was refused or the report had none; the refusal count chooses
  // between the two messages.
  if (FPDFParDestinataire.empty()) {
    AbandonnerLot();
    FRapport->MasquerProgression();
    if (!EnvoiSilencieux()) {
      const QString texte = NombreRefus() == 0 ? SMailevaAucunDestinataire.Charger() : TexteRefus() + u"<br />"_qs;
      AfficherInformation(texte, SMailevaAucunCourrier.Charger(), kOptionMessageHTML);
    }
    return false;
  }
  const QString confirmation = TexteConfirmation(pagesRefusees);
  FRapport->MasquerProgression();
  // Any answer other than yes drops the batch.
  if (DemanderConfirmation(confirmation, SMailevaEnvoiPar.Charger(), kOptionMessageHTML) != kResultatOui) {
    AbandonnerLot();
    return false;
  }
  FRapport->AfficherProgression();
  const bool envoye = Envoyer();
  if (!envoye) AbandonnerLot();
  return envoye;
}

// Goes through the keys in ascending order, as the map stores them, and hands all the descriptions
// over in one call, even when there are none. A recipient found neither among the letters nor
// among the refusals is skipped without a report.
void TCibleRapportMailEva::GenererFichiersXML(const QString& utilisateur,
                                              const TypeDestinatairesParCle& destinataires) {
  TypeFichiersXMLMaileva fichiers;
  // Runs parallel to FPDFParDestinataire and marks the letters already described, so that equal
  // recipients each get their own PDF.
  std::vector<bool> utilises(FPDFParDestinataire.size(), false);
  for (const auto& [cle, destinataire] : destinataires) {
    // The first letter of that recipient not yet described, else the last one.
    std::optional<size_t> trouve;
    // With letters 0 and 1 for the same recipient, the first key stops at 0. The second finds 0
    // used and moves on to 1. A third finds both used and ends with 1, which is then described
    // again.
    for (size_t n = 0; n < FPDFParDestinataire.size(); ++n) {
      if (!FPDFParDestinataire[n].Destinataire.Equals(destinataire)) continue;
      if (!trouve || utilises[*trouve]) trouve = n;
      if (!utilises[n]) break;
    }
    if (trouve) {
      utilises[*trouve] = true;
      const TPliPrepare& pli = FPDFParDestinataire[*trouve];
      QString identifiant;
      GetIdentifiantPli(cle, pli.Destinataire.ChampsMaileva, identifiant);
      QString nom;
      GetNomLettre(cle, nom);
      if (nom.isEmpty()) nom = FRapport->Options().NomDuJob();
      // Two keys that yield the same identifier would leave only the later description, so
      // identifiers must differ within a batch.
      fichiers[identifiant] = EcrireXMLCourrier(pli.Destinataire.ChampsMaileva, identifiant, GetNumeroLettre(cle), nom,
                                                utilisateur, pli.PDFBase64, QDateTime::currentDateTime());
      continue;
    }
    TypeRefusEnvoiVersMaileva motif = REM_AUCUN;
    TypeDestinataireImpressionCourrier refuse;
    if (EstRefuse(destinataire, motif, refuse)) {
      QString identifiant;
      // Uses the fields stored with the refusal, which PreparerPlis completed, rather than those
      // the caller passed.
      GetIdentifiantPli(cle, refuse.ChampsMaileva, identifiant);
      SignalerRefus(identifiant, motif);
    }
  }
  EnvoyerFichiersXML(fichiers);
}

}  // namespace orvane::impression
