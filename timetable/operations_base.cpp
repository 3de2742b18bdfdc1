/*
 * Maps columns, products, application kinds and modes to the texts and icon names of the history
 * list. Nothing is stored: the functions that take a source query it for one operation, and the
 * others depend on their arguments alone. The source overload of IconeApplicationOperation fetches
 * the product and kind, then hands them to the table overload. Unknown columns and pairs give
 * empty results, not errors.
 */
#include "timetable/operations_base.h"

namespace orvane {

TypeColonneOperation ColonneOperation(int32_t colonne) {
  switch (colonne) {
    case kColonneDateOperation: return {u"ColDate"_qs, 100, SColonneDateOperationBase.Charger(), QString()};
    case kColonneApplicationOperation:
      return {u"ColAppli"_qs, 18, SColonneApplicationOperationBase.Charger(),
              SHintColonneApplicationOperationBase.Charger()};
    case kColonneLibelleOperation:
      return {u"ColLibelle"_qs, kLargeurMinLibelleOperation, SColonneNatureOperationBase.Charger(), QString()};
    case kColonneModeOperation:
      return {u"ColMode"_qs, 18, SColonneModeOperationBase.Charger(), SHintColonneModeOperationBase.Charger()};
    default: return {};
  }
}

QString IconeApplicationOperation(TypeProduitOrvane produit, TypeGenreApplicationOrvane genre) {
  // The Admin kinds are folded into their counterparts: for POV_VELMO, GAI_AdminRelais gives
  // "IconeServeurVelmo" just as GAI_Relais does.
  const bool serveur = genre == GAI_ServeurDonnees || genre == GAI_AdminServeurDonnees;
  const bool relais = genre == GAI_Relais || genre == GAI_AdminRelais;
  const bool http = genre == GAI_ServeurHttp || genre == GAI_AdminServeurHttp;
  switch (produit) {
    case POV_VELMO:
      if (genre == GAI_Monoposte) return u"IconeMonoposteVelmo"_qs;
      if (genre == GAI_Client) return u"IconeClientVelmo"_qs;
      // http is left out here, so an HTTP server kind with POV_VELMO has no icon, whereas
      // POV_BRELCAM gives it the server icon.
      if (serveur || relais) return u"IconeServeurVelmo"_qs;
      return {};
    case POV_BRELCAM:
      if (genre == GAI_Monoposte) return u"IconeMonoposteBRL"_qs;
      if (genre == GAI_Client) return u"IconeClientBRL"_qs;
      if (serveur || relais || http) return u"IconeServeurBRL"_qs;
      return {};
    case POV_BRELCAMPRIM:
      if (genre == GAI_Client) return u"IconeClientBRLPrim"_qs;
      if (serveur) return u"IconeServeurBRLPrim"_qs;
      return {};
    default: return {};
  }
}

QString IconeModeOperation(bool automatique) {
  return automatique ? u"OperationAutomatique"_qs : u"OperationManuelle"_qs;
}

TypeHintCelluleOperation HintCelluleOperation(IGestionAProposBaseTremline* source, int32_t operation, int32_t colonne) {
  switch (colonne) {
    case kColonneDateOperation:
    case kColonneApplicationOperation: {
      const QString texte = source->EvenementApplication(operation);
      // Forcing follows the text, so an empty hint is not forced on the date and application
      // cells.
      return {texte, !texte.isEmpty()};
    }
    case kColonneLibelleOperation: return {source->EvenementLibelle(operation), true};
    case kColonneModeOperation:
      return {source->EvenementAutomatique(operation) ? SHintOperationAutomatique.Charger()
                                                      : SHintOperationManuelle.Charger(),
              true};
    default: return {};
  }
}

QString IconeApplicationOperation(IGestionAProposBaseTremline* source, int32_t operation) {
  TypeProduitOrvane produit = POV_NONASSIGNE;
  TypeGenreApplicationOrvane genre = GAI_Indefini;
  // produit and genre are used only after a true answer.
  if (!source->EvenementProduitEtGenre(operation, produit, genre)) return {};
  return IconeApplicationOperation(produit, genre);
}

}  // namespace orvane
