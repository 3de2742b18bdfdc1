/*
 * Holds a snapshot of the loaded base's description and of its counts, each fetched from the
 * server in one call during construction. The getters then answer from the fields without going
 * back to the server, so a later change there is not seen by an existing object. Two calls do
 * reach further: the current session is looked up afresh, and a changed comment is sent. The free
 * functions at the end pick the picture, the product shown and the version text.
 */
#include "pages/bases/gestion_a_propos_base.h"

#include "console/serveurs/gestion_serveur_administre.h"
#include "foundation/base/exceptions.h"
#include "foundation/systeme/chemins.h"
#include "pages/bases/gestion_fichier_base.h"
#include "sessions/gestion_sessions_utilisateurs.h"
#include "sessions/session_courante.h"

namespace orvane {

TGestionAProposBaseAS::TGestionAProposBaseAS(TGestionServeurAdministre* entite)
    : TObjetInterfacable(true), FEntite(entite), FGestionFichierBase(GestionASFichierBaseDe(entite)) {
  if (FGestionFichierBase) FNomFichier = FGestionFichierBase->InfosBaseChargee().NomFichier;
  // Any exception from GetService or from the call leaves the constructor, so no object exists
  // with these fields half filled.
  FEntite->GetService<IServiceASFichierBaseTremline>()->GetInfosAProposBase(FCommentaire, FVersion, FProduit, FTaille,
                                                                            FDate, FDateModification, FEvenements,
                                                                            FDroitDeModifierCommentaire, FGrille);
}

void TGestionAProposBaseAS::GetCommentaire(QString& commentaire, bool& droitDeModifier) {
  commentaire = FCommentaire;
  droitDeModifier = FDroitDeModifierCommentaire;
}

IPtr<ISessionUtilisateur> TGestionAProposBaseAS::GetSessionCourante() {
  IGestionSessionsUtilisateurs* sessions = FEntite->GestionSessions();
  if (!sessions) return nullptr;
  const IPtr<IAccesseurLectureEcritureSessionCourante> courante = sessions->GetAccesseurSessionCourante();
  return courante ? courante->GetSessionCourante() : nullptr;
}

void TGestionAProposBaseAS::ModifierCommentaire(const QString& commentaire) {
  // The service is taken before the comparison, so a server without it raises even when the
  // comment is unchanged. The comparison is with the text read at creation.
  const IPtr<IServiceASFichierBaseTremline> service = FEntite->GetService<IServiceASFichierBaseTremline>();
  if (commentaire != FCommentaire) service->ModifierCommentaireBase(commentaire);
}

QString TGestionAProposBaseAS::GetNomBase(bool complet) {
  // The server may run on another system than the console, so the path form is deduced from the
  // path itself: "C:\Bases\Test.velmo" is cut as a Windows path and gives "Test.velmo".
  return complet ? FNomFichier : TPath::NomFichier(FNomFichier, FormeCheminServeur(FNomFichier));
}

void TGestionAProposBaseAS::GetTailleEtDate(QString& taille, QString& date, double& dateModification) {
  taille = FTaille;
  date = FDate;
  dateModification = FDateModification;
}

const TEventBase& TGestionAProposBaseAS::Evenement(int32_t index) const {
  // With three entries, 1 to 3 are accepted and 0 or 4 raise. The test has to come before the
  // subtraction and cast, which would turn index 0 into a huge unsigned position.
  if (index < 1 || index > std::ssize(FEvenements))
    throw ERangeError(u"Index d'opération hors limites (%1)"_qs.arg(index));
  return FEvenements[static_cast<size_t>(index - 1)];
}

bool TGestionAProposBaseAS::EvenementProduitEtGenre(int32_t index, TypeProduitOrvane& produit,
                                                    TypeGenreApplicationOrvane& genre) {
  const TEventBase& e = Evenement(index);
  produit = e.Produit;
  genre = e.Genre;
  // Both outputs are filled even when the answer is false.
  return produit != POV_NONASSIGNE && genre != GAI_Indefini;
}

bool TGestionAProposBaseAS::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IGestionAProposBaseTremline>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

TFournisseurDonneesQuantitativesBaseKelAS::TFournisseurDonneesQuantitativesBaseKelAS(TGestionServeurAdministre* entite)
    : TObjetInterfacable(true), FEntite(entite) {
  FDonnees = FEntite->GetService<IServiceASFichierBaseTremline>()->GetDonneesQuantitativesBaseKel();
}

int32_t TFournisseurDonneesQuantitativesBaseKelAS::GetDonnee(TypeDonneeQuantitativeBaseKel genre) {
  if (genre >= kNombreDonneesQuantitativesBaseKel) return 0;
  return FDonnees.Valeurs[genre];
}

bool TFournisseurDonneesQuantitativesBaseKelAS::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IFournisseurDonneesQuantitativesBaseKel>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

QString NomImageAProposBase(TypeProduitOrvane produitApplication, TypeProduitOrvane produitFichier,
                            const QString& nomBase, TypeProduitOrvane& produitMontre) {
  produitMontre = produitApplication;
  // The file's product wins when it differs: a POV_VELMO application with a POV_BRELCAM file shows
  // "AProposBaseBRL". An undefined or unlisted product falls through to the extension test, as
  // does a file of the application's own product.
  if (produitFichier != produitApplication) {
    switch (produitFichier) {
      case POV_VELMO: produitMontre = produitFichier; return u"AProposBaseVelmo"_qs;
      case POV_BRELCAM: produitMontre = produitFichier; return u"AProposBaseBRL"_qs;
      case POV_BRELCAMPRIM: produitMontre = produitFichier; return u"AProposBaseBRLPrim"_qs;
      default: break;
    }
  }
  if (nomBase.endsWith(u".velmo"_qs, Qt::CaseInsensitive)) {
    produitMontre = POV_VELMO;
    return u"AProposBaseVelmo"_qs;
  }
  if (nomBase.endsWith(u".brl"_qs, Qt::CaseInsensitive)) {
    produitMontre = POV_BRELCAM;
    return u"AProposBaseBRL"_qs;
  }
  switch (produitApplication) {
    case POV_VELMO: return u"AProposBaseVelmo"_qs;
    case POV_BRELCAM: return u"AProposBaseBRL"_qs;
    default: return QString();
  }
}

QString TexteVersionAProposBase(IInformationApplication* application, const TypeVersion& version,
                                TypeProduitOrvane produitMontre) {
  if (produitMontre == application->Produit()) return application->TexteVersionDe(version, 0, 0);
  return application->TexteVersionProduit(version, 0, 0, produitMontre, application->Genre());
}

}  // namespace orvane
