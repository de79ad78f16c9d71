// The initial letters of the characters met most in song titles, against readings written out by hand: the
// letter a title search finds a character by is the first letter of the reading listed here. Characters with
// several readings are listed with the one a song title uses:
//   乐 lè (快乐, 乐园; 音乐 yuè is rarer in titles), 长 cháng (长城, 长江), 重 chóng (重逢, 重来, 重新; zhòng
//   in 珍重), 行 xíng (旅行, 流行), 还 hái, 了 le, 的 de, 地 de, 得 de, 着 zhe, 和 hé (each of their readings
//   has the same letter), 朝 cháo (朝着, 朝圣; zhāo in 朝阳), 传 chuán (传说, 传奇), 调 tiáo (a key written
//   大调 gives dt).
#include <gtest/gtest.h>
#include <iconv.h>

#include <sstream>
#include <string>

#include "app/songs/pinyin_table.h"

namespace {

// Character, reading (ü written v, tones left out), in rows of twelve.
constexpr const char* kTitleCharacters = R"(
    爱 ai  的 de  我 wo  你 ni  一 yi  心 xin  不 bu  人 ren  是 shi  在 zai  天 tian  情 qing
    有 you  了 le  梦 meng  花 hua  风 feng  月 yue  中 zhong  个 ge  永 yong  远 yuan  恋 lian  歌 ge
    春 chun  夜 ye  想 xiang  们 men  时 shi  光 guang  雨 yu  说 shuo  回 hui  家 jia  多 duo  好 hao
    生 sheng  大 da  小 xiao  来 lai  去 qu  上 shang  年 nian  后 hou  最 zui  美 mei  明 ming  日 ri
    离 li  别 bie  等 deng  走 zou  为 wei  谁 shei  思 si  念 nian  相 xiang  见 jian  再 zai  女 nv
    孩 hai  子 zi  朋 peng  友 you  故 gu  乡 xiang  海 hai  山 shan  水 shui  星 xing  空 kong  云 yun
    雪 xue  飞 fei  红 hong  白 bai  青 qing  蓝 lan  黑 hei  色 se  眼 yan  泪 lei  笑 xiao  哭 ku
    痛 tong  伤 shang  悲 bei  快 kuai  乐 le  幸 xing  福 fu  甜 tian  蜜 mi  吻 wen  手 shou  牵 qian
    抱 bao  给 gei  他 ta  她 ta  这 zhe  那 na  么 me  什 shen  怎 zen  样 yang  如 ru  果 guo
    还 hai  没 mei  就 jiu  也 ye  都 dou  会 hui  能 neng  要 yao  让 rang  把 ba  被 bei  和 he
    与 yu  着 zhe  过 guo  得 de  地 de  里 li  边 bian  路 lu  城 cheng  国 guo  东 dong  西 xi
    南 nan  北 bei  方 fang  长 chang  江 jiang  河 he  草 cao  原 yuan  马 ma  蝶 die  玫 mei  瑰 gui
    桃 tao  烟 yan  火 huo  灯 deng  窗 chuang  门 men  桥 qiao  船 chuan  车 che  唱 chang  曲 qu  音 yin
    声 sheng  听 ting  琴 qin  舞 wu  跳 tiao  醉 zui  酒 jiu  杯 bei  茶 cha  香 xiang  道 dao  知 zhi
    懂 dong  信 xin  真 zhen  意 yi  缘 yuan  分 fen  逢 feng  重 chong  新 xin  开 kai  始 shi  终 zhong
    今 jin  昨 zuo  晚 wan  安 an  静 jing  寂 ji  寞 mo  孤 gu  单 dan  独 du  自 zi  己 ji
    世 shi  界 jie  宝 bao  贝 bei  亲 qin  妈 ma  爸 ba  母 mu  父 fu  兄 xiong  弟 di  姐 jie
    妹 mei  哥 ge  郎 lang  姑 gu  娘 niang  华 hua  祖 zu  龙 long  英 ying  雄 xiong  军 jun  兵 bing
    战 zhan  士 shi  旗 qi  阳 yang  太 tai  亮 liang  晴 qing  冬 dong  夏 xia  秋 qiu  季 ji  涯 ya
    角 jiao  遥 yao  望 wang  盼 pan  期 qi  待 dai  追 zhui  寻 xun  找 zhao  失 shi  忘 wang  记 ji
    忆 yi  留 liu  放 fang  守 shou  候 hou  护 hu  陪 pei  伴 ban  同 tong  行 xing  旅 lv  途 tu
    归 gui  往 wang  事 shi  话 hua  语 yu  言 yan  诗 shi  画 hua  浪 lang  漫 man  温 wen  柔 rou
    暖 nuan  冷 leng  热 re  燃 ran  烧 shao  少 shao  老 lao  轻 qing  慢 man  飘 piao  落 luo  叶 ye
    树 shu  林 lin  村 cun  希 xi  未 wei  万 wan  千 qian  百 bai  十 shi  九 jiu  三 san  二 er
    两 liang  半 ban  无 wu  悔 hui  恨 hen  错 cuo  对 dui  完 wan  只 zhi  传 chuan  朝 chao  调 tiao
)";

// The GBK bytes of one character given in UTF-8.
std::string Gbk(const std::string& utf8) {
  iconv_t convert = iconv_open("GBK", "UTF-8");
  if (convert == reinterpret_cast<iconv_t>(-1)) return {};
  std::string in = utf8, out(8, '\0');
  char* from = in.data();
  char* to = out.data();
  size_t fromLeft = in.size(), toLeft = out.size();
  const size_t done = iconv(convert, &from, &fromLeft, &to, &toLeft);
  iconv_close(convert);
  if (done == static_cast<size_t>(-1) || fromLeft != 0) return {};
  out.resize(out.size() - toLeft);
  return out;
}

TEST(SongTitleReadings, TheCommonestCharactersOfTitlesHaveTheLetterOfTheirReading) {
  std::istringstream table(kTitleCharacters);
  std::string character, reading;
  int checked = 0;
  while (table >> character >> reading) {
    const std::string gbk = Gbk(character);
    ASSERT_EQ(gbk.size(), 2u) << character;
    EXPECT_EQ(songs::PinyinInitial(static_cast<unsigned char>(gbk[0]), static_cast<unsigned char>(gbk[1])),
              reading[0])
        << character << " " << reading;
    ++checked;
  }
  EXPECT_EQ(checked, 300);
}

}  // namespace
