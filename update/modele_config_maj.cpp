/*
 * Maps the service link's state and the update parameters to display values, and the controls'
 * ticks back to parameters. AffichageOptionsMaj and ParametresSaisisMaj form a round trip: expert
 * mode reads the fixed-hour choice from its radio button, while plain mode carries it over from
 * the parameters shown.
 */
#include "update/modele_config_maj.h"

#include "foundation/base/format.h"
#include "foundation/values/custom_time.h"

namespace orvane {

namespace {
// Turns minutes after midnight into a fraction of a day: 90 / 1440.0 = 0.0625, half past one.
// Being a double, it keeps a whole number of minutes from being divided down to 0.
constexpr double kMinutesParJour = 1440.0;
}  // namespace

TypeLigneEtatConfigMaj LigneEtatConfigMaj(TypeEtatLienConfigMaj etat, const QString& nomApplication, bool modeExpert) {
  TypeLigneEtatConfigMaj l;
  switch (etat) {
    case eclmServiceArrete:
      l.Texte = SServiceMajArrete.Charger();
      l.Couleur = kCouleurEtatMajRouge;
      l.LienDemarrer = true;
      break;
    case eclmNonPret:
      l.Texte = Format(SServiceMajInaccessible, {nomApplication});
      l.Couleur = kCouleurEtatMajRouge;
      // The only state that disables the buttons.
      l.BoutonsActifs = false;
      break;
    case eclmConnecteSansInternet:
      l.Texte = Format(SServiceMajSansInternet, {nomApplication});
      l.Couleur = kCouleurEtatMajOrange;
      break;
    case eclmConnecte:
      if (modeExpert) {
        l.Texte = Format(SServiceMajConnecte, {nomApplication});
        l.Couleur = kCouleurEtatMajVert;
      }
      break;
  }
  return l;
}

TypeAffichageOptionsMaj AffichageOptionsMaj(const TypeParamClientSvcMaj& param, bool modeExpert,
                                            const QString& nomApplication) {
  const bool heureFixe = param.OptionsMaj.Contient(TypeOptionSvcMaj::osmMajHeureFixe);
  const bool derniereVersion = param.OptionsMaj.Contient(TypeOptionSvcMaj::osmDerniereVersion);
  TypeAffichageOptionsMaj a;
  a.GroupeVisible = modeExpert;
  // In plain mode exactly one of these two is visible, according to the fixed-hour option; in
  // expert mode the group replaces both.
  a.PanneauHeureFixeVisible = heureFixe && !modeExpert;
  a.DesQuePossibleVisible = !heureFixe && !modeExpert;
  a.DemarrageVisible = modeExpert || (heureFixe && derniereVersion);
  a.Automatique = param.OptionsMaj.Contient(TypeOptionSvcMaj::osmMajAutomatique);
  a.RadioHeureFixe = heureFixe;
  a.RadioDesQuePossible = !heureFixe;
  a.Demarrage = param.MajDemarrage;
  a.LibelleDemarrage = derniereVersion ? Format(SMajChaqueDemarrage, {nomApplication}) : SMajChaqueConnexion.Charger();
  a.Heure = TCustomTime::FormatHeure(param.HeureMaj / kMinutesParJour);
  if (modeExpert) {
    // Set in expert mode only; in plain mode it stays false.
    a.RadiosActifs = a.Automatique;
    a.HeureActive = a.Automatique && heureFixe;
  } else {
    a.HeureActive = heureFixe && a.Automatique;
  }
  return a;
}

TypeParamClientSvcMaj ParametresSaisisMaj(const TypeSaisieOptionsMaj& saisie, bool modeExpert, bool heureFixe,
                                          bool derniereVersion, int32_t heure) {
  TypeParamClientSvcMaj p;
  if (modeExpert) {
    if (saisie.Groupe) p.OptionsMaj.Inclure(TypeOptionSvcMaj::osmMajAutomatique);
    if (saisie.RadioHeureFixe) p.OptionsMaj.Inclure(TypeOptionSvcMaj::osmMajHeureFixe);
  } else if (heureFixe) {
    // The fixed hour is kept even when the box is unticked: the tick decides only whether updates
    // are automatic.
    p.OptionsMaj.Inclure(TypeOptionSvcMaj::osmMajHeureFixe);
    if (saisie.HeureFixe) p.OptionsMaj.Inclure(TypeOptionSvcMaj::osmMajAutomatique);
  } else if (saisie.DesQuePossible) {
    p.OptionsMaj.Inclure(TypeOptionSvcMaj::osmMajAutomatique);
  }
  // No control edits this option, so it must be passed through or saving would drop it.
  if (derniereVersion) p.OptionsMaj.Inclure(TypeOptionSvcMaj::osmDerniereVersion);
  p.HeureMaj = heure;
  p.MajDemarrage = saisie.Demarrage;
  return p;
}

QString LigneMeilleureVersion(IInformationApplication* identite, const TypeVersion& meilleure) {
  // An equal version gives no line either, and the null test must precede the call to Version().
  if (!identite || !(meilleure > identite->Version())) return QString();
  // Without its product the version's text starts with the blank that
  // followed the product's name.
  return Format(SMiseAJourPlusRecente, {identite->TexteVersionDe(meilleure, 4, OTV_SansProduit).trimmed()});
}

}  // namespace orvane
