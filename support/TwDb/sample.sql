-- Sample catalogue of the design database: device kinds with port layouts, wire types and their codes, scales,
-- layers, label styles, toolbars and users. Drawings are in millimetres; lengths below are drawing units.

-- Wire annotation codes. Grades: "1" ordinary, "2" flame-retardant (ZR), "3" fire-resistant (NH).
INSERT INTO DevGrade (Code, [Desc]) VALUES
  ('1', '普通'),
  ('2', 'ZR'),
  ('3', 'NH');

INSERT INTO DevMethod (Code, [Desc]) VALUES
  ('SC', '穿焊接钢管敷设'),
  ('JDG', '穿紧定式钢导管敷设'),
  ('PC', '穿硬质塑料导管敷设'),
  ('CT', '电缆桥架敷设'),
  ('MR', '金属线槽敷设');

INSERT INTO LaySite (Code, [Desc]) VALUES
  ('WC', '暗敷设在墙内'),
  ('CC', '暗敷设在顶板内'),
  ('FC', '暗敷设在地板或地面下'),
  ('WS', '沿墙面明敷设'),
  ('CE', '沿顶板面明敷设'),
  ('SCE', '吊顶内敷设');

INSERT INTO DevSpec (Code, [Desc]) VALUES
  ('1', '4×2×0.51'),
  ('2', '4×2×0.57'),
  ('3', '12芯'),
  ('4', '25×2×0.5'),
  ('5', '3×1.5');

INSERT INTO LoopId (Code, [Desc]) VALUES
  ('WL1', '第1回路'),
  ('WL2', '第2回路'),
  ('WL3', '第3回路'),
  ('WL4', '第4回路');

-- Wire models.
INSERT INTO DevProp (Type, Name, ScopeId, CoreNum, VolCrosecId, Note) VALUES
  ('UTP5e', '超五类非屏蔽双绞线', '1', '8', '4×2×0.51', '100MHz，水平布线'),
  ('UTP6', '六类非屏蔽双绞线', '1', '8', '4×2×0.57', '250MHz，水平布线'),
  ('GJFJV-12', '室内多模光缆', '2', '12', '12芯OM3', '数据干线'),
  ('HYA-25', '三类25对大对数电缆', '3', '50', '25×2×0.5', '语音干线'),
  ('RVV', '铜芯聚氯乙烯绝缘护套软电缆', '4', '3', '3×1.5', '设备电源');

-- Annotation history; IDs count from 0 as the annotation dialog numbers new rows.
INSERT INTO DevDim (ID, LeaderType, WireMethodCode, LaySiteCode, WirSpecCode, LoopIdCode, LeaderGradeCode, TubeDia)
VALUES
  ('0', 'UTP6', 'JDG', 'WC', '2', 'WL1', '1', '20'),
  ('1', 'UTP5e', 'PC', 'CC', '1', 'WL2', '1', '20'),
  ('2', 'GJFJV-12', 'SC', 'FC', '3', 'WL3', '2', '32'),
  ('3', 'HYA-25', 'SC', 'WC', '4', 'WL4', '1', '40'),
  ('4', 'RVV', 'JDG', 'CC', '5', 'WL1', '3', '20');

-- Wire types: line type, width, colour index, annotation text (as the annotation dialog composes it) and layer.
-- DEFAULT is the wire type the layout dialogs start with.
INSERT INTO DevSet (Name, Type, Wid, Col, DevDimId, ByLayer) VALUES
  ('DEFAULT', 'Continuous', '0.25', '5', 'UTP5e-4×2×0.51-PC20-CC', 'TW-数据线'),
  ('六类双绞线', 'Continuous', '0.35', '4', 'UTP6-4×2×0.57-JDG20-WC', 'TW-数据线'),
  ('超五类双绞线', 'Continuous', '0.25', '3', 'UTP5e-4×2×0.51-PC20-CC', 'TW-数据线'),
  ('室内光缆', 'DASHED', '0.5', '1', 'ZR-GJFJV-12-12芯-SC32-FC', 'TW-光缆'),
  ('大对数电缆', 'HIDDEN', '0.5', '2', 'HYA-25-25×2×0.5-SC40-WC', 'TW-语音线'),
  ('电源线', 'DASHDOT', '0.3', '6', 'NH-RVV-3×1.5-JDG20-CC', 'TW-电源线');

INSERT INTO FacInfoTbl (FacCode, name, addr, tel, email, web) VALUES
  ('HX', '华信网络设备有限公司', '深圳市南山区科技园', '0755-86000001', 'sales@huaxin-net.example', 'www.huaxin-net.example'),
  ('TL', '通联布线系统有限公司', '苏州市工业园区', '0512-62000002', 'service@tonglian.example', 'www.tonglian.example'),
  ('JA', '九安视讯科技有限公司', '杭州市滨江区', '0571-87000003', 'info@jiuan-video.example', 'www.jiuan-video.example');

-- Port layouts: counts per side (1 left, 2 top, 3 right, 4 bottom); an empty count means the side has none.
INSERT INTO DevPortInfoTbl (ID, InOne, InTwo, InThree, InFour, OutOne, OutTwo, OutThree, OutFour,
                            InOutOne, InOutTwo, InOutThree, InOutFour) VALUES
  ('1', '1', '', '', '', '', '', '', '', '', '', '', ''),
  ('2', '2', '', '', '', '', '', '', '', '', '', '', ''),
  ('3', '1', '', '', '', '', '', '8', '', '', '', '', ''),
  ('4', '2', '', '', '', '', '', '8', '', '', '2', '', ''),
  ('5', '6', '', '', '', '', '', '6', '', '', '', '', ''),
  ('6', '2', '', '', '', '', '', '6', '6', '', '', '', '');

-- Device kinds. ProName is the symbol block's name in the template drawings and the palette thumbnails.
INSERT INTO InDoorDevTbl (ID, ProName, Tag, PortInfoId, FactoryCode, Type, Note) VALUES
  (1, '单口信息插座', 'RJ45-1', '1', 'TL', '信息插座', '86型单口六类信息插座'),
  (2, '双口信息插座', 'RJ45-2', '2', 'TL', '信息插座', '86型双口信息插座，数据与语音各一'),
  (3, '语音插座', 'RJ11-1', '1', 'TL', '信息插座', '86型单口电话插座'),
  (4, '无线接入点', 'AP-220', '1', 'HX', '无线接入点', '吸顶安装，PoE供电'),
  (5, '网络摄像机', 'IPC-2T', '1', 'JA', '网络摄像机', '半球网络摄像机，PoE供电'),
  (6, '接入交换机', 'S24P', '3', 'HX', '交换机', '24口千兆PoE接入交换机'),
  (7, '核心交换机', 'S48C', '4', 'HX', '交换机', '48口万兆上联核心交换机'),
  (8, '数据配线架', 'CAT6-24', '5', 'TL', '配线架', '24口六类配线架，1U'),
  (9, '光纤配线架', 'ODF-24', '5', 'TL', '配线架', '24芯光纤配线架，1U'),
  (10, '楼层配线架', 'FD-42U', '6', 'TL', '配线架', '楼层配线设备（FD），42U机柜');

-- Drawing scales; row 1 is the settings file's default. devScale (10) x blkScale x tuZiScale makes a symbol
-- drawn at sheet size in millimetres come out at sheet size on the plan.
INSERT INTO scale (ID, tuZiScale, blkScale) VALUES
  (1, 100, 0.1),
  (2, 50, 0.1),
  (3, 150, 0.1),
  (4, 200, 0.1),
  (5, 500, 0.1),
  (6, 1000, 0.1);

INSERT INTO layerMgr (id, layName, isLoad, note) VALUES
  (1, 'TW-设备', 'T', '设备图块'),
  (2, 'TW-数据线', 'T', '数据线缆'),
  (3, 'TW-语音线', 'T', '语音线缆'),
  (4, 'TW-光缆', 'T', '光缆'),
  (5, 'TW-电源线', 'T', '设备电源线'),
  (6, 'TWText', 'T', '设备属性标注'),
  (7, 'TW-标注', 'T', '导线标注'),
  (8, 'TW-房间', 'F', '房间边界，用到时再建');

-- Label styles of property texts; heights in drawing units (300 is 3 mm on a sheet at 1:100).
INSERT INTO FONT (ID, STYLE, LAYER, HEIGHT, WIDTH, FACTOR, ROT, COLOR, HOR, VER, ISSINGLETEXT, ISSHOW, ISBLKATT)
VALUES
  (0, '中文', 'TWText', 300, 1.0, 0.7, 0, 256, 0, 0, 'T', 'T', 'F'),
  (1, '中文', 'TWText', 250, 1.0, 0.7, 0, 3, 1, 0, 'T', 'T', 'F'),
  (2, '中文', 'TW-标注', 350, 1.0, 0.8, 0, 2, 0, 0, 'T', 'T', 'F'),
  (3, '中文', 'TWText', 250, 1.0, 0.7, 0, 7, 0, 0, 'T', 'F', 'F');

-- Common label attributes of the device kinds; positions are offsets from the symbol in drawing units.
INSERT INTO CLASS (ID, CLASSNAME, COORx, COORy, FONTID) VALUES
  (1, '终端设备', 0, -1100, 3),
  (2, '网络设备', 0, -1100, 3),
  (3, '配线设备', 0, -1100, 3),
  (4, '安防设备', 0, -1100, 3),
  (5, '无线设备', 0, -1100, 3);

INSERT INTO TYPE (ID, TYPENAME, COORx, COORy, FONTID, CLASSID) VALUES
  (1, '信息插座', 0, -750, 1, 1),
  (2, '交换机', 0, -750, 1, 2),
  (3, '配线架', 0, -750, 1, 3),
  (4, '网络摄像机', 0, -750, 1, 4),
  (5, '无线接入点', 0, -750, 1, 5);

INSERT INTO MODEL (ID, MODELNAME, COORx, COORy, FONTID, TYPEID) VALUES
  (1, 'RJ45-1', 0, -400, 0, 1),
  (2, 'RJ45-2', 0, -400, 0, 1),
  (3, 'RJ11-1', 0, -400, 0, 1),
  (4, 'AP-220', 0, -400, 0, 5),
  (5, 'IPC-2T', 0, -400, 0, 4),
  (6, 'S24P', 0, -400, 0, 2),
  (7, 'S48C', 0, -400, 0, 2),
  (8, 'CAT6-24', 0, -400, 0, 3),
  (9, 'ODF-24', 0, -400, 0, 3),
  (10, 'FD-42U', 0, -400, 0, 3);

INSERT INTO FLOOR (ID, FLOORNAME, COORx, COORy, FONTID) VALUES
  (1, '一层', 0, -1450, 3),
  (2, '二层', 0, -1450, 3),
  (3, '三层', 0, -1450, 3),
  (4, '地下一层', 0, -1450, 3);

INSERT INTO devState (ID, STATE, COORx, COORy, FONTID) VALUES
  (1, '新建', 0, -1800, 3),
  (2, '利旧', 0, -1800, 3),
  (3, '拆除', 0, -1800, 3);

INSERT INTO commonDevProp (ID, CLASSID, TYPEID, MODELID, SERIAL, FLOORID, STATEID) VALUES
  (1, 1, 1, 1, 1, 1, 1),
  (2, 1, 1, 2, 1, 1, 1),
  (3, 1, 1, 3, 1, 1, 1),
  (4, 5, 5, 4, 1, 1, 1),
  (5, 4, 4, 5, 1, 1, 1),
  (6, 2, 2, 6, 1, 1, 1),
  (7, 2, 2, 7, 1, 4, 1),
  (8, 3, 3, 8, 1, 1, 1),
  (9, 3, 3, 9, 1, 4, 1),
  (10, 3, 3, 10, 1, 1, 2);

-- Property tables of the device kinds, each named by the kind's catalogue ID.
CREATE TABLE [1] (PropName VARCHAR(49) COLLATE NOCASE, PropValue VARCHAR(49) COLLATE NOCASE, COORx FLOAT,
                  COORy FLOAT, FONTID INTEGER, ID INTEGER);
INSERT INTO [1] VALUES ('安装高度', '底边距地0.3m', 0, 400, 1, 1), ('面板', '86型', 0, 750, 3, 2);

CREATE TABLE [2] (PropName VARCHAR(49) COLLATE NOCASE, PropValue VARCHAR(49) COLLATE NOCASE, COORx FLOAT,
                  COORy FLOAT, FONTID INTEGER, ID INTEGER);
INSERT INTO [2] VALUES ('安装高度', '底边距地0.3m', 0, 400, 1, 1), ('端口', '数据+语音', 0, 750, 3, 2);

CREATE TABLE [3] (PropName VARCHAR(49) COLLATE NOCASE, PropValue VARCHAR(49) COLLATE NOCASE, COORx FLOAT,
                  COORy FLOAT, FONTID INTEGER, ID INTEGER);
INSERT INTO [3] VALUES ('安装高度', '底边距地0.3m', 0, 400, 1, 1);

CREATE TABLE [4] (PropName VARCHAR(49) COLLATE NOCASE, PropValue VARCHAR(49) COLLATE NOCASE, COORx FLOAT,
                  COORy FLOAT, FONTID INTEGER, ID INTEGER);
INSERT INTO [4] VALUES ('安装方式', '吸顶安装', 0, 400, 1, 1), ('供电', 'PoE', 0, 750, 3, 2);

CREATE TABLE [5] (PropName VARCHAR(49) COLLATE NOCASE, PropValue VARCHAR(49) COLLATE NOCASE, COORx FLOAT,
                  COORy FLOAT, FONTID INTEGER, ID INTEGER);
INSERT INTO [5] VALUES ('安装高度', '距地2.8m', 0, 400, 1, 1), ('供电', 'PoE', 0, 750, 3, 2);

CREATE TABLE [6] (PropName VARCHAR(49) COLLATE NOCASE, PropValue VARCHAR(49) COLLATE NOCASE, COORx FLOAT,
                  COORy FLOAT, FONTID INTEGER, ID INTEGER);
INSERT INTO [6] VALUES ('端口数', '24', 0, 400, 1, 1), ('安装位置', '楼层弱电间机柜', 0, 750, 3, 2);

CREATE TABLE [7] (PropName VARCHAR(49) COLLATE NOCASE, PropValue VARCHAR(49) COLLATE NOCASE, COORx FLOAT,
                  COORy FLOAT, FONTID INTEGER, ID INTEGER);
INSERT INTO [7] VALUES ('端口数', '48', 0, 400, 1, 1), ('安装位置', '网络中心机房', 0, 750, 3, 2);

CREATE TABLE [8] (PropName VARCHAR(49) COLLATE NOCASE, PropValue VARCHAR(49) COLLATE NOCASE, COORx FLOAT,
                  COORy FLOAT, FONTID INTEGER, ID INTEGER);
INSERT INTO [8] VALUES ('端口数', '24', 0, 400, 1, 1), ('高度', '1U', 0, 750, 3, 2);

CREATE TABLE [9] (PropName VARCHAR(49) COLLATE NOCASE, PropValue VARCHAR(49) COLLATE NOCASE, COORx FLOAT,
                  COORy FLOAT, FONTID INTEGER, ID INTEGER);
INSERT INTO [9] VALUES ('芯数', '24芯', 0, 400, 1, 1), ('高度', '1U', 0, 750, 3, 2);

CREATE TABLE [10] (PropName VARCHAR(49) COLLATE NOCASE, PropValue VARCHAR(49) COLLATE NOCASE, COORx FLOAT,
                   COORy FLOAT, FONTID INTEGER, ID INTEGER);
INSERT INTO [10] VALUES ('安装位置', '楼层弱电间', 0, 400, 1, 1), ('机柜', '42U', 0, 750, 3, 2);

-- Users and powers: a command is offered to a user whose power is at least the command's PowerID.
INSERT INTO S_UserPower (ID, PowerName, Description) VALUES
  (1, '浏览', '查看图纸，使用图层命令'),
  (2, '设计', '布置设备、布线和标注'),
  (3, '管理', '使用全部命令');

INSERT INTO S_User (ID, Name, Password, PowerID, Description, ErrorListTable) VALUES
  (1, '管理员', '', 3, '系统管理员', 'ErrorList'),
  (2, '设计员', '', 2, '综合布线设计人员', 'ErrorList');

-- Toolbars, one per command type.
INSERT INTO S_CmdType (ID, CmdType) VALUES
  (1, '设备布置'),
  (2, '布线'),
  (3, '图层'),
  (4, '设备图块');

-- Toolbar buttons in GroupNo order; "--" is a separator, GroupNo 1000 or more keeps a command off the toolbars.
-- Rows with a BlockName are commands of their own, registered in GroupName ("Valmo" when empty).
INSERT INTO S_Command (ID, Name, CmdTypeID, PowerID, GroupNo, Description, IconFileName, BlockName, GroupName)
VALUES
  (1, 'BlkPalette', 1, 2, 1, '图块面板', 'BlkPalette', '', ''),
  (2, 'rybz', 1, 2, 2, '自由布置', 'rybz', '', ''),
  (3, 'jxbz', 1, 2, 3, '矩形布置', 'jxbz', '', ''),
  (4, 'sxjb', 1, 2, 4, '扇形布置', 'sxjb', '', ''),
  (5, 'ldjb', 1, 2, 5, '两点间均布', 'ldjb', '', ''),
  (6, 'hxjb', 1, 2, 6, '沿弧线均布', 'hxjb', '', ''),
  (7, '--', 1, 2, 7, '', '', '', ''),
  (8, 'devBlkDisplace', 1, 2, 8, '替换设备', 'devBlkDisplace', '', ''),
  (9, 'devBlkScale', 1, 2, 9, '缩放设备', 'devBlkScale', '', ''),
  (10, 'devBlkRorate', 1, 2, 10, '旋转设备', 'devBlkRorate', '', ''),
  (11, 'pmbx', 2, 2, 1, '平面布线', 'pmbx', '', ''),
  (12, 'devLineDisplace', 2, 2, 2, '替换导线', 'devLineDisplace', '', ''),
  (13, '--', 2, 2, 3, '', '', '', ''),
  (14, 'createroom', 2, 2, 4, '创建房间', 'createroom', '', ''),
  (15, 'setScale', 2, 2, 5, '设置当前比例', 'setScale', '', ''),
  (16, 'ps', 2, 2, 6, '平面图生成系统图', 'ps', '', ''),
  (17, 'port', 2, 3, 7, '定义设备连接点', 'port', '', ''),
  (18, 'xd', 2, 3, 1000, '查看扩展数据', 'xd', '', ''),
  (19, 'closeLayer', 3, 1, 1, '关闭当前图层', 'closeLayer', '', ''),
  (20, 'closeOtherLayer', 3, 1, 2, '关闭其他图层', 'closeOtherLayer', '', ''),
  (21, 'freezeLayer', 3, 1, 3, '冻结当前图层', 'freezeLayer', '', ''),
  (22, 'freezeOtherLayer', 3, 1, 4, '冻结其他图层', 'freezeOtherLayer', '', ''),
  (23, 'lockLayer', 3, 1, 5, '锁定当前图层', 'lockLayer', '', ''),
  (24, 'lockOtherLayer', 3, 1, 6, '锁定其他图层', 'lockOtherLayer', '', ''),
  (25, '--', 3, 1, 7, '', '', '', ''),
  (26, 'kqbc', 3, 1, 8, '打开全部图层', 'kqbc', '', ''),
  (27, 'zkxc', 3, 1, 9, '打开所选实体的图层', 'zkxc', '', ''),
  (28, 'hbtc', 3, 2, 10, '合并图层', 'hbtc', '', ''),
  (29, 'scxc', 3, 3, 11, '删除所选实体的图层', 'scxc', '', ''),
  (30, 'xxcz1', 4, 2, 1, '单口信息插座', 'xxcz1', '单口信息插座', ''),
  (31, 'xxcz2', 4, 2, 2, '双口信息插座', 'xxcz2', '双口信息插座', ''),
  (32, 'wxap', 4, 2, 3, '无线接入点', 'wxap', '无线接入点', 'ValmoDev'),
  (33, 'wlsxj', 4, 2, 4, '网络摄像机', 'wlsxj', '网络摄像机', 'ValmoDev'),
  (34, 'sjpxj', 4, 2, 1000, '数据配线架', 'sjpxj', '数据配线架', 'ValmoDev');

-- The launcher's login memory; the dialog only updates these two rows.
INSERT INTO startApp (ID, Name, Value) VALUES
  ('Login', '管理员', ''),
  ('cadVer', '0', 'CAD2006');
