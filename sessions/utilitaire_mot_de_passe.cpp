/*
 * Checks a password against a policy and describes that policy as an HTML list. The options are
 * turned into required character classes for the verification, and separately into display lines,
 * each with a flag saying whether it is met. Both kinds of list go through the same two steps,
 * collecting lines and then rendering them, so they share order and wording. The last function
 * builds the address of the help page on password strength.
 */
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
  // Read only when the marks are drawn; the plain list sets it to true throughout.
  bool respectee;
};

// The minimum length appears in the length line only; the other texts are fixed strings loaded
// from resources.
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
  // Reached only by a value without a case above, which then gives an empty text.
  return QString();
}

// The lines of the options, in display order, met or not by the errors.
void AjouterLignesOptions(std::vector<LigneContrainte>& lignes, TypeOptionsGenerationMotDePasse options,
                          TypesPwdChar manquants) {
  // The order of these tests is the display order, whatever the order in which the options were
  // given.
  if (options.Contient(Option::OGMDP_AvecAuMoinsUnChiffre))
    lignes.push_back({TLigneAAfficher::Chiffre, !manquants.Contient(tcNum)});
  if (options.Contient(Option::OGMDP_AvecAuMoinsUneLettre))
    lignes.push_back({TLigneAAfficher::Lettre, !manquants.Contient(tcLet)});
  if (options.Contient(Option::OGMDP_AvecAuMoinsUnCaractereSpecial))
    lignes.push_back({TLigneAAfficher::Special, !manquants.Contient(tcSpe)});
  // One line stands for two classes and is met only if neither is missing: "abc" lacks an
  // uppercase letter, so the line is crossed.
  if (options.Contient(Option::OGMDP_AvecMelangeMinusculeMajuscule))
    lignes.push_back({TLigneAAfficher::MajMin, !manquants.Contient(tcMin) && !manquants.Contient(tcMaj)});
}

// Renders the lines in the order received. Both forms have two cells per row, so the texts stay in
// the second column with or without an image.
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

// Translates options into the classes that must appear in the password. The option about a
// different identifier adds none, since that rule is checked through the forbidden texts.
TypesPwdChar TUtilitaireMotDePasse::TypesObligatoires(TypeOptionsGenerationMotDePasse options) {
  TypesPwdChar obligatoires;
  if (options.Contient(Option::OGMDP_AvecAuMoinsUnChiffre)) obligatoires.Inclure(tcNum);
  if (options.Contient(Option::OGMDP_AvecAuMoinsUneLettre)) obligatoires.Inclure(tcLet);
  if (options.Contient(Option::OGMDP_AvecAuMoinsUnCaractereSpecial)) obligatoires.Inclure(tcSpe);
  // The mix needs both classes, so a password in a single case reports exactly the one it lacks.
  if (options.Contient(Option::OGMDP_AvecMelangeMinusculeMajuscule)) {
    obligatoires.Inclure(tcMin);
    obligatoires.Inclure(tcMaj);
  }
  return obligatoires;
}

// Returns the verdict and fills the four error outputs. Equality with the current password has no
// output of its own: the result can be false with every error clear, and a caller who wants to
// explain it must keep motDePasseIdentique.
bool TUtilitaireMotDePasse::VerifContrainte(int32_t tailleMinMotDePasse,
                                            TypeOptionsGenerationMotDePasse optionsGenerationMotDePasse,
                                            const QString& motDePasse, const QStringList& chainesInterdites,
                                            bool interdireMDPIdentique, bool motDePasseIdentique,
                                            TypesPwdChar& errTypesManquants, bool& errTropCourt, bool& errRepetitions,
                                            bool& errChaines) {
  // Passing through a set sorts the texts and drops exact duplicates: "dupont", "jean", "dupont"
  // becomes "dupont", "jean". Texts that differ only in case both stay, as QString comparison is
  // case-sensitive.
  const std::set<QString> triees(chainesInterdites.begin(), chainesInterdites.end());
  const QStringList interdites(triees.begin(), triees.end());
  const bool chaineValide = TCustomCodage::VerifierString(
      motDePasse, tailleMinMotDePasse, false, TypesObligatoires(optionsGenerationMotDePasse), interdites,
      OccurencesSansLimite, errTypesManquants, errTropCourt, errRepetitions, errChaines);
  // The identity rule is applied after the call, so the error outputs are filled even when this
  // rule alone refuses the password.
  return chaineValide && !(interdireMDPIdentique && motDePasseIdentique);
}

// Describes the policy before any password is typed. The lines are marked as met only to fill the
// field, as no mark is drawn.
QString TUtilitaireMotDePasse::DocumentContraintes(int32_t tailleMinMotDePasse, TypeOptionsGenerationMotDePasse options,
                                                   bool chaineInterditesPresente, bool interdireMDPIdentique) {
  std::vector<LigneContrainte> lignes;
  // A zero or negative minimum constrains nothing and is left out here.
  if (tailleMinMotDePasse > 0) lignes.push_back({TLigneAAfficher::Taille, true});
  AjouterLignesOptions(lignes, options, TypesPwdChar());
  if (chaineInterditesPresente) lignes.push_back({TLigneAAfficher::Login, true});
  if (interdireMDPIdentique) lignes.push_back({TLigneAAfficher::NouveauMDP, true});
  return Document(lignes, false, tailleMinMotDePasse);
}

// Describes the policy with the outcome of a verification already done: erreurs must come from the
// same minimum and options, or the marks would not match the lines.
QString TUtilitaireMotDePasse::DocumentContraintesCoches(int32_t tailleMinMotDePasse,
                                                         TypeOptionsGenerationMotDePasse options, bool chainesPassees,
                                                         bool interdireMDPIdentique,
                                                         const TypeErreursMotDePasse& erreurs) {
  std::vector<LigneContrainte> lignes;
  // Only zero hides the line here, so a minimum of -1 is displayed, whereas the plain list leaves
  // it out.
  if (tailleMinMotDePasse != 0) lignes.push_back({TLigneAAfficher::Taille, !erreurs.TropCourt});
  AjouterLignesOptions(lignes, options, erreurs.TypesManquants);
  if (chainesPassees) lignes.push_back({TLigneAAfficher::Login, !erreurs.Chaines});
  if (interdireMDPIdentique) lignes.push_back({TLigneAAfficher::NouveauMDP, !erreurs.Identique});
  return Document(lignes, true, tailleMinMotDePasse);
}

// Verifies once and builds the marked list from the same errors, so verdict and marks agree. The
// previous content of document is replaced, not extended.
bool TUtilitaireMotDePasse::VerifContraintesDocument(int32_t tailleMinMotDePasse,
                                                     TypeOptionsGenerationMotDePasse options, const QString& motDePasse,
                                                     const QStringList& chainesInterdites, bool interdireMDPIdentique,
                                                     bool motDePasseIdentique, QString& document) {
  TypeErreursMotDePasse erreurs;
  // Set by hand because VerifContrainte does not report this error; without it the line about the
  // current password would not follow the verdict.
  erreurs.Identique = motDePasseIdentique;
  const bool resultat = VerifContrainte(tailleMinMotDePasse, options, motDePasse, chainesInterdites,
                                        interdireMDPIdentique, motDePasseIdentique, erreurs.TypesManquants,
                                        erreurs.TropCourt, erreurs.Repetitions, erreurs.Chaines);
  // The line about name and identifier appears as soon as there is a forbidden text, whether or
  // not the password equals it.
  document = DocumentContraintesCoches(tailleMinMotDePasse, options, !chainesInterdites.isEmpty(),
                                       interdireMDPIdentique, erreurs);
  return resultat;
}

// The language code comes from a resource string, so the page follows the language of the loaded
// texts. The last parameter can be appended with "&" because the address already carries a query.
QString AdresseLienPolitiqueMdP(IInformationApplication* infosApplication) {
  return UrlRedirectionPage(infosApplication, u"comment-renforcer-securite"_qs, SLangueLienPolitiqueMdP.Charger(),
                            u"clientlourd"_qs) +
         u"&type=LienDocProduit"_qs;
}

}  // namespace orvane
