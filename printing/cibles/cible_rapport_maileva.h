// The postal-mail target: a report of letters, one document per recipient,
// prepared as a batch for the postal-mail service. Recipients whose country
// the postage does not cover are refused and listed; each accepted letter
// is written as a PDF in memory and kept in Base64; the user confirms the
// billed pages and the postage; the letters' descriptions ("ObjMaileva"
// XML, the postal fields and the PDF) are then produced on demand through
// ICibleMaileva. The target is abstract: the letters' identifiers and
// names, the service, the refusals' reporting and the hand-over of the
// batch belong to a concrete target.
//
//   class TCibleCourrier : public TCibleRapportMailEva { ... };   // the abstract operations
//   rapport.ListeCibles().AjouterCible(Creer<TCibleCourrier>(&rapport), impCibleMaileva);
//   rapport.Lancer();   // refusals, confirmation, then Envoyer
//
// Main thread only.
#pragma once

#include "foundation/systeme/progression.h"
#include "printing/cibles/cible_rapport_pdf.h"
#include "printing/courrier/destinataire_impression_courrier.h"

#include <QByteArray>
#include <QDateTime>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace orvane::impression {

OV_TEXTE_RESSOURCE(SMailevaVerifiezAdresses,
                   "Veuillez vérifier que tous les destinataires ont une adresse postale complète et que "
                   "l'archivage des courriers et impressions est activé (Paramètres > Communication).");
OV_TEXTE_RESSOURCE(SMailevaEnvoiEchoue, "L'envoi via Maileva a échoué.");
OV_TEXTE_RESSOURCE(SMailevaAucunDestinataire, "Il n'y a pas de destinataires pouvant être contactés par Maileva.");
OV_TEXTE_RESSOURCE(SMailevaAucunCourrier, "Aucun courrier à envoyer");
OV_TEXTE_RESSOURCE(SMailevaCreationFichiers, "Création des fichiers en cours");
OV_TEXTE_RESSOURCE(SMailevaUnePage,
                   "Vous allez envoyer <strong>1</strong> page par Maileva. Cet envoi sera facturé sur la base de "
                   "l'affranchissement %s.");
OV_TEXTE_RESSOURCE(SMailevaPages,
                   "Vous allez envoyer <strong>%d</strong> pages par Maileva. Cet envoi sera facturé sur la base de "
                   "l'affranchissement %s.");
OV_TEXTE_RESSOURCE(SMailevaPagesPorteAdresse,
                   "Certains documents sont au format paysage, Maileva ajoutera des pages porte adresses "
                   "<strong>facturées</strong> pour chaque document au format paysage.");
OV_TEXTE_RESSOURCE(SMailevaConfirmezEnvoi, "<br />Confirmez-vous l'envoi ?");
OV_TEXTE_RESSOURCE(SMailevaEnvoiPar, "Envoi par Maileva");
OV_TEXTE_RESSOURCE(SMailevaUnRefus, "<strong>Le courrier de 1 destinataire ne sera pas envoyé :</strong>");
OV_TEXTE_RESSOURCE(SMailevaRefus, "<strong>Les courriers de %d destinataires ne seront pas envoyés :</strong>");
OV_TEXTE_RESSOURCE(SMailevaPaysHorsAffranchissement, "Pays hors affranchissements disponibles :");
OV_TEXTE_RESSOURCE(SMailevaUnDejaEnvoye,
                   "<strong>Attention un des courriers a déjà été envoyé récemment à Maileva :</strong>");
OV_TEXTE_RESSOURCE(SMailevaDejaEnvoyes,
                   "<strong>Attention certains courriers (%0:d) ont déjà été envoyés récemment à Maileva :</strong>");
OV_TEXTE_RESSOURCE(SPaysFrance, "FRANCE");
OV_TEXTE_RESSOURCE(SPaysAndorre, "ANDORRE");
OV_TEXTE_RESSOURCE(SPaysMonaco, "MONACO");
OV_TEXTE_RESSOURCE(SPaysGuadeloupe, "GUADELOUPE");
OV_TEXTE_RESSOURCE(SPaysGuyaneFrancaise, "GUYANE FRANÇAISE");
OV_TEXTE_RESSOURCE(SPaysGuyane, "GUYANE");
OV_TEXTE_RESSOURCE(SPaysReunion, "RÉUNION");
OV_TEXTE_RESSOURCE(SPaysMartinique, "MARTINIQUE");
OV_TEXTE_RESSOURCE(SPaysMayotte, "MAYOTTE");

// Why a letter is not sent.
enum TypeRefusEnvoiVersMaileva : uint8_t { REM_AUCUN = 100, REM_PAYS_HORS_AFFRANCHISSEMENT = 101 };

using TypeTableauDestinataires = std::vector<TypeDestinataireImpressionCourrier>;
// A batch's descriptions, by letter identifier.
using TypeFichiersXMLMaileva = std::map<QString, QByteArray>;
// The letters asked for, by the caller's key.
using TypeDestinatairesParCle = std::map<uint32_t, TypeDestinataireImpressionCourrier>;

// The object through which the service is reached.
class IServiceMaileva : public virtual IInterface {
 public:
  OV_INTERFACE(IServiceMaileva, IInterface, "{5B0D2C8E-6F31-4A8B-9E0C-3D7A41F2B6C9}")
  // The service's state: 0 when it can take a batch.
  virtual int32_t EtatService() = 0;
};

// How the report engine and the batch's owner reach the postal-mail target.
class ICibleMaileva : public virtual IInterface {
 public:
  OV_INTERFACE(ICibleMaileva, IInterface, "{EC70A67B-A4C2-44F3-AD1E-E60D2E8C335C}")
  // Called by the report once the archives of a report with postal-mail
  // margins are made.
  virtual void OperationCibleMaileva(IProgression* progression) = 0;
  // The description of each letter asked for whose PDF the batch holds,
  // handed to EnvoyerFichiersXML; a refused letter is reported instead.
  virtual void GenererFichiersXML(const QString& utilisateur, const TypeDestinatairesParCle& destinataires) = 0;
};

class TCibleRapportMailEva : public TCibleRapportPDF, public ICibleMaileva {
 public:
  explicit TCibleRapportMailEva(IContexteRapport* rapport);
  ~TCibleRapportMailEva() override;

  std::unique_ptr<TOptionsCible> CreerOptions() override { return std::make_unique<TOptionsCibleMaileva>(); }
  QSize GetTaillePage() override { return TCibleRapportImage::GetTaillePage(); }
  // Prepares the batch, has the user confirm it, then Envoyer. False, and
  // nothing kept, when the service is not available (silently), on a
  // failure, without a letter to send or without confirmation.
  bool Lancer() override;
  // Never: Lancer works on the pages the report generated before it.
  bool GenerePagesAuLancement() override { return false; }
  TOptionsCiblePDF& GetOptionsPDF() const override { return *FOptionsPDF; }

  int32_t NombreDestinataires() const { return static_cast<int32_t>(FDestinatairesEnvoyes.size()); }
  int32_t GetGenreIndividu(int32_t position) const;
  uint32_t GetNumeroRessource(int32_t position) const;
  const TypeTableauDestinataires& DestinatairesEnvoyes() const { return FDestinatairesEnvoyes; }

  // The letter's identifier: the description's IDPliProduit and the key of its file.
  virtual void GetIdentifiantPli(uint32_t cle, const TypeDestinataireMaileva& champs, QString& identifiant) = 0;
  virtual void SignalerRefus(const QString& identifiant, TypeRefusEnvoiVersMaileva motif) = 0;
  virtual void EnvoyerFichiersXML(const TypeFichiersXMLMaileva& fichiers) = 0;
  // Hands the confirmed batch over; the result of Lancer.
  virtual bool Envoyer() = 0;
  virtual int32_t GetNumeroLettre(uint32_t cle) = 0;
  // Empty: the report's job name is used.
  virtual void GetNomLettre(uint32_t cle, QString& nom) = 0;
  virtual void GetServiceMaileva(IPtr<IServiceMaileva>& service) = 0;
  // Whether the service's state is 0.
  virtual bool ServiceDisponible();
  // The recipients of this batch whose letter went recently.
  virtual void GetDestinatairesDejaEnvoyes(TypeTableauDestinataires& destinataires) = 0;
  // Whether the message without letter to send is kept silent. False here.
  virtual bool EnvoiSilencieux() { return false; }

  void GenererFichiersXML(const QString& utilisateur, const TypeDestinatairesParCle& destinataires) override;

  // Whether the postage covers the recipient's country (case and accents
  // ignored; an empty country is accepted); motif says why not.
  bool AccepterDestinataire(const TypeDestinataireImpressionCourrier& destinataire,
                            TypeRefusEnvoiVersMaileva& motif) const;
  void AjouterRefus(const TypeDestinataireImpressionCourrier& destinataire, TypeRefusEnvoiVersMaileva motif);
  // Searches every refusal list (the last reason holding it wins).
  bool EstRefuse(const TypeDestinataireImpressionCourrier& destinataire, TypeRefusEnvoiVersMaileva& motifParam,
                 TypeDestinataireImpressionCourrier& refuseParam) const;
  int32_t NombreRefus() const;
  TypeTableauDestinataires GetRefusParMotif(TypeRefusEnvoiVersMaileva motif) const;
  void ViderRefus() { FDestinatairesRefuses.clear(); }
  int32_t NombreAvecPageDeGarde() const;
  int32_t NombrePaysage() const;
  // The refused letters as HTML: the count, then the countries outside the
  // postage; every recipient's field escaped.
  QString TexteRefus() const;
  // The letters sent recently as HTML, sorted by surname and first name.
  static QString TexteDejaEnvoyes(const TypeTableauDestinataires& destinataires);
  // One letter's description, UTF-8: the declaration, "ObjMaileva" with its
  // attributes, "Destinataire" and "PDF".
  static QByteArray EcrireXMLCourrier(const TypeDestinataireMaileva& champs, const QString& identifiant,
                                      int32_t numeroLettre, const QString& nomLettre, const QString& utilisateur,
                                      const QByteArray& pdfBase64, const QDateTime& moment);

  // The batch's settings, copied into every letter.
  bool EnCouleur = false;
  bool RectoVerso = false;
  bool PND = false;
  TypeAffranchissementMailevaOrvane Affranchissement = AMOV_LETTRE_GRAND_COMPTE;
  bool AjusterAffranchissement = false;
  // No envelope frame is drawn on the preview when set.
  bool SansCadreMaileva = false;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

  // The PDF options used for this target's letters, supplied with the concrete target.
  std::unique_ptr<TOptionsCiblePDF> FOptionsPDF;

 private:
  // One letter of the batch: its completed recipient and its PDF in Base64.
  struct TPliPrepare {
    const TDocument* Document;
    TypeDestinataireImpressionCourrier Destinataire;
    QByteArray PDFBase64;
  };

  // Prepares the letters (step by step as Lancer's comment says); false on a failure noted.
  bool PreparerPlis(int32_t& pagesRefusees);
  QString TexteConfirmation(int32_t pagesRefusees);
  void AbandonnerLot();

  TypeTableauDestinataires FDestinatairesEnvoyes;
  std::map<TypeRefusEnvoiVersMaileva, TypeTableauDestinataires> FDestinatairesRefuses;
  // One entry per document: two documents of equal recipients keep their own PDF.
  std::vector<TPliPrepare> FPDFParDestinataire;
};

}  // namespace orvane::impression
