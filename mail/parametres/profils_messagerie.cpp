#include "mail/parametres/profils_messagerie.h"

#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"

namespace orvane {

TAffichageProfilMessagerie::TAffichageProfilMessagerie()
    : FOrdreNom(CreerOrdreSurChamps(true, {QStringLiteral("Profil.Nom")})) {}

void TAffichageProfilMessagerie::Charger(const TArrayProfilMessagerie& AProfils) {
  Vider();
  FSuppressions.clear();
  for (const TypeProfilMessagerie& profil : AProfils) AjouterArticle(TypeAffProfilMessagerie{profil, SMP_NonModifie});
}

Cardinal TAffichageProfilMessagerie::CreerProfil(const QString& ANom) {
  TypeAffProfilMessagerie article{{QString(), ANom, ConfigSmtpParDefaut()}, SMP_Cree};
  InitialiserValeursChiffrees(article.Profil.ConfigSmtp);
  return AjouterArticle(article);
}

bool TAffichageProfilMessagerie::Renommer(Cardinal ANumero, const QString& ANom) {
  TypeAffProfilMessagerie article;
  if (!LireArticle(ANumero, article)) return false;
  article.Profil.Nom = ANom;
  if (article.Statut != SMP_Cree) article.Statut = SMP_Modifie;
  return ModifierArticle(ANumero, article);
}

bool TAffichageProfilMessagerie::EnregistrerConfig(Cardinal ANumero, const TypeConfigSmtp& AConfig) {
  TypeAffProfilMessagerie article;
  if (!LireArticle(ANumero, article) || Equals(AConfig, article.Profil.ConfigSmtp)) return false;
  article.Profil.ConfigSmtp = AConfig;
  if (article.Statut != SMP_Cree) article.Statut = SMP_Modifie;
  return ModifierArticle(ANumero, article);
}

void TAffichageProfilMessagerie::SupprimerProfil(Cardinal ANumero) {
  TypeAffProfilMessagerie article;
  if (!LireArticle(ANumero, article)) return;
  if (article.Statut != SMP_Cree) FSuppressions.append(article.Profil.Identifiant);
  SupprimerArticle(ANumero);
}

QStringList TAffichageProfilMessagerie::EnvoyerModifications(IServiceProfilsMessagerie& AService) const {
  QStringList echecs;
  for (const QString& identifiant : FSuppressions) {
    try {
      AService.SupprimerProfil(identifiant);
    } catch (const Exception& e) {
      echecs.append(e.Message());
      break;
    }
  }
  for (const Cardinal numero : NumerosArticles()) {
    TypeAffProfilMessagerie article;
    LireArticle(numero, article);
    try {
      if (article.Statut == SMP_Cree)
        AService.AjouterProfil(article.Profil);
      else if (article.Statut == SMP_Modifie)
        AService.ModifierProfil(article.Profil.Identifiant, article.Profil);
    } catch (const Exception& e) {
      echecs.append(e.Message());
    }
  }
  return echecs;
}

QString ResumeEchecsProfils(const QStringList& AEchecs) {
  QString resume = Format(SEchecsProfilsMessagerie, {static_cast<int32_t>(AEchecs.size())});
  for (const QString& echec : AEchecs) resume += u"\r\n"_qs + echec;
  return resume;
}

}  // namespace orvane
