#include "sessions/utilitaire_mot_de_passe.h"

#include "foundation/base/format.h"

#include <set>
#include <utility>
#include <vector>

namespace orvane {

namespace {

using Option = TypeOptionGenerationMotDePasse;

// A line shown and, in the list with marks, whether it is met.
struct LigneContrainte {
  TLigneAAfficher ligne;
  bool respectee;
};

QString TexteLigne(TLigneAAfficher ligne, int32_t tailleMin) {
  switch (ligne) {
    case TLigneAAfficher::Taille: return Format(SContraintePasswordTaille, {tailleMin});
    case TLigneAAfficher::Chiffre: return SContraintePasswordChiffre.Charger();
    case TLigneAAfficher::Lettre: return SContraintePasswordLettre.Charger();
    case TLigneAAfficher::Special: return SContraintePasswordSpecial.Charger();
    case TLigneAAfficher::MajMin: return SContraintePasswordMajMin.Charger();
    case TLigneAAfficher::Login: return SContraintePasswordLogin.Charger();
    case TLigneAAfficher::NouveauMDP: return SContraintePasswordNouveauMDP.Charger();
  }
  return QString();
}

// The lines of the options, in display order, met or not by the errors.
void AjouterLignesOptions(std::vector<LigneContrainte>& lignes, TypeOptionsGenerationMotDePasse options,
                          TypesPwdChar manquants) {
  if (options.Contient(Option::OGMDP_AvecAuMoinsUnChiffre))
    lignes.push_back({TLigneAAfficher::Chiffre, !manquants.Contient(tcNum)});
  if (options.Contient(Option::OGMDP_AvecAuMoinsUneLettre))
    lignes.push_back({TLigneAAfficher::Lettre, !manquants.Contient(tcLet)});
  if (options.Contient(Option::OGMDP_AvecAuMoinsUnCaractereSpecial))
    lignes.push_back({TLigneAAfficher::Special, !manquants.Contient(tcSpe)});
  if (options.Contient(Option::OGMDP_AvecMelangeMinusculeMajuscule))
    lignes.push_back({TLigneAAfficher::MajMin, !manquants.Contient(tcMin) && !manquants.Contient(tcMaj)});
}

QString Document(const std::vector<LigneContrainte>& lignes, bool avecCoches, int32_t tailleMin) {
  QString html = Format(u"<div>%s</div>", {SLeMotDePasseDoit.Charger()}) + u"<table>"_qs;
  for (const LigneContrainte& l : lignes) {
    if (avecCoches) {
      html += u"<tr><td style=\"vertical-align: top;\">"_qs;
      html += Format(u"<img style=\"margin-left: 3px; margin-right: 3px;\" resourceid=\"%s\"/>",
                     {l.respectee ? u"CocheVerte"_qs : u"CocheCroixRouge"_qs});
      html += u"</td><td>"_qs;
    } else {
      html += u"<tr><td style=\"width: 22px;\"></td><td>"_qs;
    }
    html += TexteLigne(l.ligne, tailleMin) + u"</td></tr>"_qs;
  }
  return html + u"</table>"_qs;
}

}  // namespace

TypesPwdChar TUtilitaireMotDePasse::TypesObligatoires(TypeOptionsGenerationMotDePasse AOptions) {
  TypesPwdChar obligatoires;
  if (AOptions.Contient(Option::OGMDP_AvecAuMoinsUnChiffre)) obligatoires.Inclure(tcNum);
  if (AOptions.Contient(Option::OGMDP_AvecAuMoinsUneLettre)) obligatoires.Inclure(tcLet);
  if (AOptions.Contient(Option::OGMDP_AvecAuMoinsUnCaractereSpecial)) obligatoires.Inclure(tcSpe);
  if (AOptions.Contient(Option::OGMDP_AvecMelangeMinusculeMajuscule)) {
    obligatoires.Inclure(tcMin);
    obligatoires.Inclure(tcMaj);
  }
  return obligatoires;
}

bool TUtilitaireMotDePasse::VerifContrainte(int32_t ATailleMinMotDePasse,
                                            TypeOptionsGenerationMotDePasse AOptionsGenerationMotDePasse,
                                            const QString& AMotDePasse, const QStringList& AChainesInterdites,
                                            bool AInterdireMDPIdentique, bool AMotDePasseIdentique,
                                            TypesPwdChar& AErrTypesManquants, bool& AErrTropCourt,
                                            bool& AErrRepetitions, bool& AErrChaines) {
  const std::set<QString> triees(AChainesInterdites.begin(), AChainesInterdites.end());
  const QStringList interdites(triees.begin(), triees.end());
  const bool chaineValide = TCustomCodage::VerifierString(
      AMotDePasse, ATailleMinMotDePasse, false, TypesObligatoires(AOptionsGenerationMotDePasse), interdites,
      OccurencesSansLimite, AErrTypesManquants, AErrTropCourt, AErrRepetitions, AErrChaines);
  return chaineValide && !(AInterdireMDPIdentique && AMotDePasseIdentique);
}

QString TUtilitaireMotDePasse::DocumentContraintes(int32_t ATailleMinMotDePasse,
                                                   TypeOptionsGenerationMotDePasse AOptions,
                                                   bool AChaineInterditesPresente, bool AInterdireMDPIdentique) {
  std::vector<LigneContrainte> lignes;
  if (ATailleMinMotDePasse > 0) lignes.push_back({TLigneAAfficher::Taille, true});
  AjouterLignesOptions(lignes, AOptions, TypesPwdChar());
  if (AChaineInterditesPresente) lignes.push_back({TLigneAAfficher::Login, true});
  if (AInterdireMDPIdentique) lignes.push_back({TLigneAAfficher::NouveauMDP, true});
  return Document(lignes, false, ATailleMinMotDePasse);
}

QString TUtilitaireMotDePasse::DocumentContraintesCoches(int32_t ATailleMinMotDePasse,
                                                         TypeOptionsGenerationMotDePasse AOptions, bool AChainesPassees,
                                                         bool AInterdireMDPIdentique,
                                                         const TypeErreursMotDePasse& AErreurs) {
  std::vector<LigneContrainte> lignes;
  if (ATailleMinMotDePasse != 0) lignes.push_back({TLigneAAfficher::Taille, !AErreurs.TropCourt});
  AjouterLignesOptions(lignes, AOptions, AErreurs.TypesManquants);
  if (AChainesPassees) lignes.push_back({TLigneAAfficher::Login, !AErreurs.Chaines});
  if (AInterdireMDPIdentique) lignes.push_back({TLigneAAfficher::NouveauMDP, !AErreurs.Identique});
  return Document(lignes, true, ATailleMinMotDePasse);
}

bool TUtilitaireMotDePasse::VerifContraintesDocument(int32_t ATailleMinMotDePasse,
                                                     TypeOptionsGenerationMotDePasse AOptions,
                                                     const QString& AMotDePasse, const QStringList& AChainesInterdites,
                                                     bool AInterdireMDPIdentique, bool AMotDePasseIdentique,
                                                     QString& ADocument) {
  TypeErreursMotDePasse erreurs;
  erreurs.Identique = AMotDePasseIdentique;
  const bool resultat = VerifContrainte(ATailleMinMotDePasse, AOptions, AMotDePasse, AChainesInterdites,
                                        AInterdireMDPIdentique, AMotDePasseIdentique, erreurs.TypesManquants,
                                        erreurs.TropCourt, erreurs.Repetitions, erreurs.Chaines);
  ADocument = DocumentContraintesCoches(ATailleMinMotDePasse, AOptions, !AChainesInterdites.isEmpty(),
                                        AInterdireMDPIdentique, erreurs);
  return resultat;
}

QString AdresseLienPolitiqueMdP(IInformationApplication* AInfosApplication) {
  return UrlRedirectionPage(AInfosApplication, u"comment-renforcer-securite"_qs, SLangueLienPolitiqueMdP.Charger(),
                            u"clientlourd"_qs) +
         u"&type=LienDocProduit"_qs;
}

}  // namespace orvane
