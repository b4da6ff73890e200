<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>WelcomeWidget</name>
    <message>
        <source>嵌入式 HMI 组态设计工具</source>
        <translation>嵌入式 HMI 组态设计工具</translation>
    </message>
    <message>
        <source>可视化拖拽设计</source>
        <translation>可视化拖拽设计</translation>
    </message>
    <message>
        <source>控件工具箱拖拽创建 LVGL 控件，所见即所得</source>
        <translation>控件工具箱拖拽创建 LVGL 控件，所见即所得</translation>
    </message>
    <message>
        <source>图形化事件绑定</source>
        <translation>图形化事件绑定</translation>
    </message>
    <message>
        <source>拖拽连线绑定事件/动作/变量，零代码交互</source>
        <translation>拖拽连线绑定事件/动作/变量，零代码交互</translation>
    </message>
    <message>
        <source>Lua 工程生成</source>
        <translation>Lua 工程生成</translation>
    </message>
    <message>
        <source>输出 .tarn + .lua 运行时工程，设计即交付</source>
        <translation>输出 .tarn + .lua 运行时工程，设计即交付</translation>
    </message>
    <message>
        <source>桌面仿真器</source>
        <translation>桌面仿真器</translation>
    </message>
    <message>
        <source>基于 SDL2 的 Windows 桌面仿真，一键预览</source>
        <translation>基于 SDL2 的 Windows 桌面仿真，一键预览</translation>
    </message>
    <message>
        <source>Linux ARM 运行端</source>
        <translation>Linux ARM 运行端</translation>
    </message>
    <message>
        <source>DRM/KMS 直连屏 + evdev 触摸输入</source>
        <translation>DRM/KMS 直连屏 + evdev 触摸输入</translation>
    </message>
    <message>
        <source>WebSocket 数据插件</source>
        <translation>WebSocket 数据插件</translation>
    </message>
    <message>
        <source>仿真注入模拟数据，运行端对接真实数据源</source>
        <translation>仿真注入模拟数据，运行端对接真实数据源</translation>
    </message>
    <message>
        <source>多语言支持</source>
        <translation>多语言支持</translation>
    </message>
    <message>
        <source>设计器界面支持中文 / English 切换</source>
        <translation>设计器界面支持中文 / English 切换</translation>
    </message>
    <message>
        <source>完整撤销重做</source>
        <translation>完整撤销重做</translation>
    </message>
    <message>
        <source>跨画布、绑定图、项目树的全局撤销栈</source>
        <translation>跨画布、绑定图、项目树的全局撤销栈</translation>
    </message>
    <message>
        <source>工程</source>
        <translation>工程</translation>
    </message>
    <message>
        <source>新建或打开 TarnHMI 工程</source>
        <translation>新建或打开 TarnHMI 工程</translation>
    </message>
    <message>
        <source>新建工程</source>
        <translation>新建工程</translation>
    </message>
    <message>
        <source>打开工程</source>
        <translation>打开工程</translation>
    </message>
    <message>
        <source>历史工程</source>
        <translation>历史工程</translation>
    </message>
    <message>
        <source>查看 TarnHMI 历史工程</source>
        <translation>查看 TarnHMI 历史工程</translation>
    </message>
    <message>
        <source>还没有打开过工程</source>
        <translation>还没有打开过工程</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>欢迎</source>
        <translation>欢迎</translation>
    </message>
    <message>
        <source>未分类</source>
        <translation>未分类</translation>
    </message>
</context>
<context>
    <name>ConditionValueDialog</name>
    <message>
        <source>+ Add IF</source>
        <translation>+ 添加 IF</translation>
    </message>
    <message>
        <source>+ Add ELSE</source>
        <translation>+ 添加 ELSE</translation>
    </message>
</context>
</TS>
